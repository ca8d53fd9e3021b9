/*
 * Builds and compares the colour set of one ring segment, and defines inequality as the negation
 * of equality so that the two cannot disagree.
 */
#include "RingMenuItemColors.h"

namespace Kvl::UiToolkit {

RingMenuItemColors::RingMenuItemColors() : RingMenuItemColors(Qt::white, Qt::black, Qt::darkGray, Qt::gray) {}

RingMenuItemColors::RingMenuItemColors(QColor back, QColor text, QColor border, QColor shadow)
    : m_back(back), m_text(text), m_border(border), m_shadow(shadow)
{}

bool RingMenuItemColors::operator==(const RingMenuItemColors& other) const
{
    // QColor also compares how a colour is specified, so one shade held as RGB and as HSV counts
    // as different.
    return m_back == other.m_back && m_text == other.m_text && m_border == other.m_border && m_shadow == other.m_shadow;
}

bool RingMenuItemColors::operator!=(const RingMenuItemColors& other) const
{
    return !(*this == other);
}

} // namespace Kvl::UiToolkit
