# make dist: dist/Varulo-<version>-win64.zip (Varulo.exe and the user guide
# Varulo.txt in a folder Varulo/) and dist/SHA256SUMS beside it. The same
# sources give the same bytes: the dist preset strips Varulo.exe as it is
# linked (strip afterwards would stamp it with the time), and
# scripts/make-dist.py writes the zip with fixed times and order.
find_program(PYTHON3 python3 REQUIRED)
add_custom_target(dist
  COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/make-dist.py
          --version ${PROJECT_VERSION}
          --exe $<TARGET_FILE:Varulo>
          --guide ${PROJECT_SOURCE_DIR}/docs/guide/Varulo.txt
          --out ${PROJECT_SOURCE_DIR}/dist
  DEPENDS Varulo
  VERBATIM)
