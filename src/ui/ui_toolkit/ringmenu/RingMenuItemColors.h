#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QColor>

namespace Kvl::UiToolkit {

// The four colours one ring segment is painted with in one of its states.
class KVL_UI_TOOLKIT_EXPORT RingMenuItemColors {
public:
    RingMenuItemColors();
    // Note the order: text comes before border.
    RingMenuItemColors(QColor back, QColor text, QColor border, QColor shadow);

    bool operator==(const RingMenuItemColors& other) const;
    bool operator!=(const RingMenuItemColors& other) const;

    QColor BackColor() const { return m_back; }
    void SetBackColor(QColor color) { m_back = color; }
    QColor TextColor() const { return m_text; }
    void SetTextColor(QColor color) { m_text = color; }
    QColor BorderColor() const { return m_border; }
    void SetBorderColor(QColor color) { m_border = color; }
    QColor ShadowColor() const { return m_shadow; }
    void SetShadowColor(QColor color) { m_shadow = color; }

private:
    QColor m_back;
    QColor m_text;
    QColor m_border;
    QColor m_shadow;
};

} // namespace Kvl::UiToolkit
