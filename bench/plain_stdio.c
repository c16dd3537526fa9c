/* The yardstick for whole-run cost: the same dialogue written plainly with
 * scanf and printf, flushing before every read. Not part of the product. */
#include <stdio.h>

#define MAX_DIM 20

/* Gauss-Jordan elimination: every row operation on work is repeated on inverse, which starts as
   the identity, so inverse holds the result once work is reduced. The contents of work are lost on
   the way. */
static void inverse_matrix(float work[][MAX_DIM], float inverse[][MAX_DIM], int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) inverse[i][j] = i == j ? 1.0f : 0.0f;
  for (int k = 0; k < n; ++k) {
    int p = k;
    float best = 0.0f;
    for (int i = k; i < n; ++i) {
      float c = work[i][k];
      /* Comparing squares ranks the candidates by magnitude without fabs. In double they cannot
         overflow: 1e30f squared is 1e60, far beyond float. Ties keep the earlier row, and the
         negated test also selects a NaN. */
      if (!((double)best * best >= (double)c * c)) {
        p = i;
        best = c;
      }
    }
    if (p != k)
      for (int j = 0; j < n; ++j) {
        float t = work[k][j];
        work[k][j] = work[p][j];
        work[p][j] = t;
        t = inverse[k][j];
        inverse[k][j] = inverse[p][j];
        inverse[p][j] = t;
      }
    /* Held in a local because the loop overwrites work[k][k] with 1 at j == k, while later columns
       still need the old divisor. */
    float pivot = work[k][k];
    for (int j = 0; j < n; ++j) {
      work[k][j] = (float)((double)work[k][j] / pivot);
      inverse[k][j] = (float)((double)inverse[k][j] / pivot);
    }
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      /* Likewise copied first: the loop clears work[i][k] at j == k, before the remaining columns
         use the factor. */
      float factor = work[i][k];
      for (int j = 0; j < n; ++j) {
        work[i][j] = (float)(work[i][j] - (double)factor * work[k][j]);
        inverse[i][j] = (float)(inverse[i][j] - (double)factor * inverse[k][j]);
      }
    }
  }
}

static void print_matrix(float m[][MAX_DIM], int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) printf("%10.3f ", m[i][j]);
    printf("\n");
  }
}

int main(void) {
  static float a[MAX_DIM][MAX_DIM], work[MAX_DIM][MAX_DIM], inverse[MAX_DIM][MAX_DIM],
      check[MAX_DIM][MAX_DIM];
  int n = 0;
  printf("Enter the dimension of matrix : ");
  fflush(stdout);
  scanf("%d", &n);
  if (n > MAX_DIM) n = MAX_DIM;
  printf("Enter the elements of matrix\n");
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      printf("A[%d,%d] = ", i + 1, j + 1);
      fflush(stdout);
      scanf("%f", &a[i][j]);
    }
  printf("\n\n******************************\nEntered matrix A is :\n");
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      printf("%10.3f ", a[i][j]);
      /* The elimination destroys its input, so it gets a copy and a stays intact for the check
         product. */
      work[i][j] = a[i][j];
    }
    printf("\n");
  }
  inverse_matrix(work, inverse, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      check[i][j] = 0.0f;
      for (int k = 0; k < n; ++k) check[i][j] = (float)((double)a[i][k] * inverse[k][j] + check[i][j]);
    }
  printf("\n\n*******************************\nInverse matrix of matrix A is :\n");
  print_matrix(inverse, n);
  printf("\n\n******************************\nMultiplication of matrix A and inverse matrix of A is :\n");
  print_matrix(check, n);
  printf("###### end of inverse matrix ######");
  fflush(stdout);
  /* The first getchar takes the newline that scanf left after the last number; the second waits
     for Enter. */
  getchar();
  getchar();
  return 0;
}
