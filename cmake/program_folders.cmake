# The program's folders, bottom to top: a folder may include its own headers, those of the
# folders before it and the platform's, never one after it. The build makes each folder a
# library that sees only those (CMakeLists.txt), and tools/include-check reads every include
# against the same list.
set(SATROVA_PROGRAM_FOLDERS resources shell nmea gps mapmodel views mapview app)
