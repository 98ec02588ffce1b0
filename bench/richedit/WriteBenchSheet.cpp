// write_bench_sheet FILE: writes the generated sheet of the largest real sheet's size and
// layout (2.6 MB, 18 metafile pictures) to FILE, for whole-process timings of rtfdump.
#include "SheetGenerator.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_bench_sheet FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray sheet = SheetGenerator::sheet({});
    if (!file.open(QIODevice::WriteOnly) || file.write(sheet) != sheet.size()) {
        std::fprintf(stderr, "write_bench_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
