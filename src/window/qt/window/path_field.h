// The entry field of a path row: a plain line edit whose preferred width is a count of
// average characters of its font, frame and text margins included. Its context menu is Qt's,
// in the user's language.
#pragma once

#include <QLineEdit>

namespace exe_packer::qt {

class path_field final : public QLineEdit {
    Q_OBJECT

public:
    explicit path_field(QWidget* parent);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The width of one average character of the field's font, in pixels.
    [[nodiscard]] int average_character_width() const;
};

} // namespace exe_packer::qt
