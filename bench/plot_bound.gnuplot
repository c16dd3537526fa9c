# Plots the program's proved bound of its inverse's relative error against
# the true error, log-log, from the accuracy benchmark's CSV: every point
# must lie on or above the diagonal. Where no bound could be proved, the
# point stands on the top edge. The typed corpus's points, whose error is
# against the inverse of the decimal text, are drawn apart.
#   gnuplot -e "csv='accuracy.csv'; png='doc/accuracy_bound.png'" bench/plot_bound.gnuplot
set datafile separator ","
set terminal pngcairo size 960,600 font "DejaVu Sans,12" noenhanced
set output png
set logscale xy
set format x "1e%T"
set format y "1e%T"
set xrange [1e-9:1e3]
set yrange [1e-9:1e3]
set xlabel "relative error of matinv's inverse in the 1-norm"
set ylabel "proved bound of that error"
set key top left box opaque
set grid xtics ytics lc rgb "#dddddd"
set arrow from 1e-9, 1e-3 to 1e3, 1e-3 nohead dt 3 lw 1.5 lc rgb "#c00000" front
set label "0.1 %: warned above" at 2e-9, 2e-3 tc rgb "#c00000" front
clip(e) = e < 1e-9 ? 1e-9 : (e > 1e3 ? 1e3 : e)
# The rows of matinv's printed inverses, of the stored or the typed corpus.
printed(column) = strcol(6) eq "matinv" && strcol(5) ne "singular" && strcol(5) ne "not-finite" \
                  ? column : NaN
typed(column) = strcol(1)[1:5] eq "typed" ? column : NaN
stored(column) = strcol(1)[1:5] ne "typed" ? clip(printed(column)) : NaN
typed_text(column) = clip(printed(typed(column)))
plot csv using (stored($7)):(stored($9)) every ::1 with points pt 7 ps 0.35 lc rgb "#601f4fbf" \
       title "matinv, the matrix as stored", \
     csv using (typed_text($7)):(typed_text($9)) every ::1 with points pt 6 ps 0.5 \
       lc rgb "#40d06000" title "matinv, the matrix as typed (3, 5, 7 digits)", \
     x with lines dt 2 lw 2 lc rgb "#000000" title "bound = error"
