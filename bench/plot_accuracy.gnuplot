# Plots the accuracy benchmark's CSV: the relative error of each method's
# inverse against the program's condition estimate, log-log, with the old
# warning's threshold (2^23) and the program's tolerance of the proved
# bound (0.1 %).
#   gnuplot -e "csv='accuracy.csv'; png='doc/accuracy.png'" bench/plot_accuracy.gnuplot
set datafile separator ","
set terminal pngcairo size 960,600 font "DejaVu Sans,12" noenhanced
set output png
set logscale xy
set format x "1e%T"
set format y "1e%T"
set xrange [1:1e14]
set yrange [1e-9:1e3]
set xlabel "condition estimate of A in the 1-norm (matinv's)"
set ylabel "relative error of the inverse in the 1-norm"
set key top left box opaque
set grid xtics ytics lc rgb "#dddddd"
threshold = 2.0**23
set arrow from threshold, 1e-9 to threshold, 1e3 nohead dt 2 lw 2 lc rgb "#000000" front
set label "old warning from 2^23" at threshold * 1.4, 1e-8 front
set arrow from 1, 1e-3 to 1e14, 1e-3 nohead dt 3 lw 1.5 lc rgb "#c00000" front
set label "0.1 %, the tolerance of the proved bound" at 1.5, 2e-3 tc rgb "#c00000" front
# Errors beyond the frame are drawn on its edge.
clip(e) = e < 1e-9 ? 1e-9 : (e > 1e3 ? 1e3 : e)
error_of(method) = strcol(6) eq method ? clip($7) : NaN
plot csv using 4:(error_of("lapack")) every ::1 with points pt 7 ps 0.35 lc rgb "#a0ff9900" \
       title "LAPACK sgetrf + sgetri", \
     csv using 4:(error_of("eigen")) every ::1 with points pt 7 ps 0.35 lc rgb "#a000a000" \
       title "Eigen PartialPivLU<MatrixXf>", \
     csv using 4:(error_of("matinv")) every ::1 with points pt 7 ps 0.35 lc rgb "#601f4fbf" \
       title "matinv"
