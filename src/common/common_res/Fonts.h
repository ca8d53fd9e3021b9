#pragma once

#include "kvl_common_res_export.h"

#include <QString>

#include <memory>

namespace Kvl {
namespace Resource {

class FontsPrivate;

// The application's font settings: the main family and the pixel sizes of the
// nominal font steps, shifted by a configurable size offset so that the whole
// interface can be made larger or smaller at once.
class KVL_COMMON_RES_EXPORT Fonts {
public:
    static constexpr int MinimumPixelSize = 10;
    static constexpr int MaximumPixelSize = 32;

    Fonts();
    Fonts(const Fonts& other);
    Fonts& operator=(const Fonts& other);
    ~Fonts();

    // Refuses (returns false, keeps the old offset) a value that is not finite.
    bool SetFontSizeOffset(double offset);
    double FontSizeOffset() const;

    // The nominal size plus, when applyOffset is true, the size offset,
    // truncated and limited to MinimumPixelSize..MaximumPixelSize. The text
    // argument is not used; callers pass an empty one.
    int FontPixelSize10Value(bool applyOffset, const QString& unused) const;
    int FontPixelSize11Value(bool applyOffset, const QString& unused) const;
    int FontPixelSize12Value(bool applyOffset, const QString& unused) const;
    int FontPixelSize16Value(bool applyOffset, const QString& unused) const;
    int FontPixelSize20Value(bool applyOffset, const QString& unused) const;

    // The same sizes as style-sheet values, such as "14px".
    QString FontPixelSize12Text(bool applyOffset, const QString& unused) const;
    QString FontPixelSize14Text(bool applyOffset, const QString& unused) const;
    QString FontPixelSize20Text(bool applyOffset, const QString& unused) const;

    const QString& MainFontFamily() const;
    // The family quoted for a style sheet's font-family property.
    const QString& MainFontFamilyInStyle() const;

    // Makes the fonts the interface names available: substitutes the families
    // the interface texts name but the platform lacks with metric-compatible
    // ones, and loads the main family from the system's font folder when the
    // font database does not know it yet. Returns false, with a warning that
    // names what is missing, when the main family cannot be made available.
    // Needs a QGuiApplication; call it once at start-up, on the GUI thread.
    static bool RegisterApplicationFonts();

private:
    int PixelSize(int nominal, bool applyOffset) const;
    QString PixelSizeText(int nominal, bool applyOffset) const;

    std::unique_ptr<FontsPrivate> d;
};

} // namespace Resource
} // namespace Kvl
