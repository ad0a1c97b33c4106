// A step of the build, not of the program: turns one of the icon's PNGs into its pixels as the
// window system is handed them, premultiplied ARGB32 in this machine's byte order, row after
// row, with nothing around them. The program then hands its window every size of its icon
// without decoding a PNG or loading an image plugin while its window maps.
//   icon_pixels <icon.png> <output>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels <icon.png> <output>\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() != image.height()) {
        std::fprintf(stderr, "icon_pixels: %s is no square image\n", argv[1]);
        return 1;
    }
    QFile pixels(QString::fromLocal8Bit(argv[2]));
    const auto row_bytes = static_cast<qint64>(image.width()) * 4;
    bool written = pixels.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int row = 0; written && row < image.height(); ++row) {
        written = pixels.write(reinterpret_cast<const char*>(image.constScanLine(row)),
                               row_bytes) == row_bytes;
    }
    if (!written || !pixels.flush()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
