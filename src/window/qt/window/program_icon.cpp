#include "window/program_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The resource lives in a static library: nothing would pull its registration into the
// program unless it is named. Outside any namespace, where the resource compiler defines it.
static void register_icon_resource() {
    Q_INIT_RESOURCE(icons);
}

namespace exe_packer::qt {

namespace {

constexpr std::array<int, 7> icon_sides{16, 24, 32, 48, 64, 128, 256};

// The image that draws a square of this side: the smallest that is as large, else the largest.
std::size_t image_for(int side) {
    const auto found = std::lower_bound(icon_sides.begin(), icon_sides.end(), side);
    return static_cast<std::size_t>(std::min(found, icon_sides.end() - 1) - icon_sides.begin());
}

// The image of one size, from the pixels compiled into the program (see CMakeLists.txt): in
// place where the resource lies as QImage wants it, else copied.
QPixmap image_of(int side) {
    const QResource pixels(QStringLiteral(":/icons/exe-packer-%1.argb32").arg(side));
    const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    const qsizetype bytes = qsizetype(side) * side * 4;
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != bytes) {
        return {};
    }
    const uchar* data = pixels.data();
    if (reinterpret_cast<std::uintptr_t>(data) % alignof(std::uint32_t) == 0) {
        return QPixmap::fromImage(QImage(data, side, side, format));
    }
    QImage copy(side, side, format);
    std::memcpy(copy.bits(), data, static_cast<std::size_t>(bytes));
    return QPixmap::fromImage(std::move(copy));
}

// Qt's own icon engine for files reads each one as it is added. This one makes an image when a
// size it draws is first asked for, and keeps it: the X11 window asks for every size once, as it
// maps, to publish them all; the offscreen platform asks for none.
class program_icon_engine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) {
            return {};
        }
        const std::size_t index = image_for(side);
        if (images_[index].isNull()) {
            images_[index] = image_of(icon_sides[index]);
        }
        // Never larger than asked for, as QIcon promises.
        QPixmap drawn =
            images_[index].width() > side
                ? images_[index].scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : images_[index];
        if (mode == QIcon::Normal) {
            return drawn;
        }
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        const int drawn = std::min(side, icon_sides[image_for(side)]);
        return {std::max(drawn, 0), std::max(drawn, 0)};
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int side : icon_sides) {
                sizes.append(QSize(side, side));
            }
        }
        return sizes;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    [[nodiscard]] QIconEngine* clone() const override { return new program_icon_engine(*this); }
    [[nodiscard]] QString key() const override { return QStringLiteral("exe_packer_icon"); }
    bool isNull() override { return false; }

private:
    std::array<QPixmap, icon_sides.size()> images_;
};

} // namespace

QIcon program_icon() {
    register_icon_resource();
    // QIcon owns its engine.
    return QIcon(new program_icon_engine);
}

} // namespace exe_packer::qt
