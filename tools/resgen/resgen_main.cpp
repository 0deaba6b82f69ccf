// resgen: draws every bitmap of the program and makes its sounds.
//
//   tool_resgen LAND_FILE OUT_FOLDER
//   tool_resgen --icons LAND_FILE OUT_FOLDER
//
// writes OUT_FOLDER/bitmaps/<resource number>.bmp, OUT_FOLDER/sounds/114.wav and
// OUT_FOLDER/alarm.wav; with --icons, the program icon for the desktop instead:
// OUT_FOLDER/hicolor/<N>x<N>/apps/satrova.png at the usual theme sizes. LAND_FILE is
// tools/resgen/land.txt. The output is the same on every run.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "files_out.h"
#include "pictures.h"
#include "sounds.h"

// On false, main prints the two outputs as the cell and row at fault, so they must be set whenever
// the check fails.
bool PoiCellsWellFormed(int *badCell, int *badRow);

namespace {

// Turns a resource number into its file name, so 121 becomes bitmaps/121.bmp under the folder,
// which must exist by then. It reports a failed path itself, so the caller only has to remember
// that something failed.
bool Bitmap(const std::string &folder, int id, const Canvas &canvas) {
    const std::string path = folder + "/bitmaps/" + std::to_string(id) + ".bmp";
    if (!WriteBmp24(path, canvas)) {
        std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Creates each level of the path in turn: "a/b/c" makes "a", then "a/b", then "a/b/c". The search
// starts at index 1 so that the leading slash of an absolute path doesn't yield an empty first
// name. When no slash is left, pos is npos and substr returns the whole path, which is the last
// level.
bool MakeFolders(const std::string &path) {
    for (size_t pos = path.find('/', 1); ; pos = path.find('/', pos + 1)) {
        const std::string partial = path.substr(0, pos);
        // A level that already exists counts as made, which lets the icon sizes share the hicolor
        // folder and lets the tool run again over its old output.
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) return true;
    }
}

// The sizes icon themes look for in hicolor.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Stops at the first size that fails, leaving the sizes before it on disk. The result is main's
// exit code.
int DesktopIcons(const Land &land, const std::string &out) {
    for (int size : kIconSizes) {
        const std::string folder = out + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        const std::string path = folder + "/satrova.png";
        if (!MakeFolders(folder) || !WritePngRgba(path, size, size, ProgramIconRgba(land, size))) {
            std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // The count is tested first, so argv[1] is read only when it exists.
    const bool icons = argc == 4 && std::string(argv[1]) == "--icons";
    if (argc != 3 && !icons) {
        std::fprintf(stderr, "usage: %s [--icons] LAND_FILE OUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (icons) {
        // Dropping the flag puts LAND_FILE at argv[1] and OUT_FOLDER at argv[2] in both modes, so
        // the code below needs no second case.
        ++argv;
        --argc;
    }
    Land land;
    if (!LoadLand(argv[1], &land)) {
        std::fprintf(stderr, "resgen: cannot read the land rings from %s\n", argv[1]);
        return 1;
    }
    if (icons) return DesktopIcons(land, argv[2]);
    int badCell = 0, badRow = 0;
    // Checked before any folder is made, so a malformed cell stops the run without leaving partial
    // output.
    if (!PoiCellsWellFormed(&badCell, &badRow)) {
        std::fprintf(stderr, "resgen: POI cell %d row %d is not 16 characters\n", badCell, badRow);
        return 1;
    }
    const std::string out = argv[2];
    // The results are ignored because the folders usually exist already; if one really can't be
    // made, the writes into it fail and are reported. Only OUT_FOLDER itself is created here, not
    // its parents.
    mkdir(out.c_str(), 0755);
    mkdir((out + "/bitmaps").c_str(), 0755);
    mkdir((out + "/sounds").c_str(), 0755);

    bool ok = true;
    // The &= operator doesn't short-circuit, so every file is still attempted after a failure and
    // one run names each numbered bitmap that failed.
    ok &= Bitmap(out, 121, StatusIcons(17));
    ok &= Bitmap(out, 181, StatusIcons(32));
    ok &= Bitmap(out, 116, WorldPicture(land, 32, 22));
    ok &= Bitmap(out, 122, WorldPicture(land, 44, 30));
    ok &= Bitmap(out, 119, WorldPicture(land, 91, 52));
    ok &= Bitmap(out, 123, WorldPicture(land, 118, 67));
    ok &= Bitmap(out, 124, ZoomIcon(23));
    ok &= Bitmap(out, 125, ZoomIcon(32));
    ok &= Bitmap(out, 190, MapButtons(false));
    ok &= Bitmap(out, 189, MapButtons(true));
    ok &= Bitmap(out, 178, HorizontalStrip(land, false));
    ok &= Bitmap(out, 188, HorizontalStrip(land, true));
    ok &= Bitmap(out, 175, ViewButtonColumn(land, false));
    ok &= Bitmap(out, 187, ViewButtonColumn(land, true));
    ok &= Bitmap(out, 176, AlarmColumn(false));
    ok &= Bitmap(out, 173, AlarmColumn(true));
    ok &= Bitmap(out, 118, MapIcon(22, 19));
    ok &= Bitmap(out, 180, MapIcon(32, 32));
    ok &= Bitmap(out, 106, ProgramIcon(land, 32));
    // This name has a suffix after the number, so it can't go through Bitmap, and a failure here
    // shows only in the closing message.
    ok &= WriteBmp24(out + "/bitmaps/106_16.bmp", ProgramIcon(land, 16));
    ok &= WriteBmp4(out + "/bitmaps/120.bmp", PoiStrip(),
                    std::vector<Rgb>(kPoiPalette, kPoiPalette + 16));
    ok &= WriteWav(out + "/sounds/114.wav", BeepSound(), SoundRate());
    ok &= WriteWav(out + "/alarm.wav", AlarmSound(), SoundRate());
    if (!ok) {
        std::fprintf(stderr, "resgen: some files could not be written\n");
        return 1;
    }
    return 0;
}
