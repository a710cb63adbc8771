# The peer of a run over circles: what a user would type instead of Varulo.
# Every "ci" record of four fields gets d added to its radius and is printed
# with fifteen significant digits, each line ended by CR LF.
#
#     mawk -v d=2.5 -f bench/offset_circles.awk JWC_TEMP.TXT > out.txt
{ sub(/\r$/, "") }
$1 == "ci" && NF == 4 { printf "ci %.15g %.15g %.15g\r\n", $2, $3, $4 + d }
