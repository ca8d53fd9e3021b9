/*
 * Gives other code the format's names, its value lists and the two conversion functions. Strings
 * and lists are only declared here and defined once in the .cpp, while the OtherValue numbers are
 * complete here as compile-time constants. Reading passes a list, an attribute's text and the
 * OtherValue of the same namespace to parseEnumeration; writing passes the same list and the
 * number to formatEnumeration. An OtherValue of 0 keeps unlisted text apart from listed values;
 * any other one makes it look like a listed value. Since such a number points into its list, the
 * two must be changed together.
 */
#pragma once

#include <kvl_app_service_export.h>

#include <string>
#include <vector>

// The names of the scene-description format: per element class (namespace
// named after the class without its Cpelx prefix) the tag, each attribute
// name (Attr + the name with its first letter capitalised, in the order the
// format lists them) and, per enumerated attribute, its value texts
// (<Name>Values, value number = place + 1) with the number that any other
// text reads as (<Name>OtherValue). Tags, names and values are
// case-sensitive.
//
// The strings are dynamically initialised when the library loads: do not use
// them from other namespace-scope initialisers; build lookup tables lazily
// (function-local statics).
namespace PelxVocabulary {

// Document-type name of scene-description documents: empty, so files are
// written standalone without a DOCTYPE.
KVL_APP_SERVICE_EXPORT extern const std::wstring DocumentTypeName;
// Default of string attributes and the text of an enumeration number
// outside its list.
KVL_APP_SERVICE_EXPORT extern const std::wstring EmptyText;

// Number (1..N) of the first value equal to text (whole, case-sensitive),
// else otherValue.
KVL_APP_SERVICE_EXPORT int parseEnumeration(const std::vector<std::wstring>& values, const std::wstring& text,
                                            int otherValue);
// Text of number 1..N; EmptyText for any other number.
KVL_APP_SERVICE_EXPORT const std::wstring& formatEnumeration(const std::vector<std::wstring>& values, int number);

// "CFRM"
namespace CameraFrame {
// Each extern name needs a matching definition in the .cpp; with the declaration alone, code that
// uses it compiles but does not link. Tag is declared in every element namespace, so
// using-directives for two of them make the plain name ambiguous, and qualified names such as
// CameraFrame::Tag avoid that.
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrType;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFovx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRd;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRd2;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRd3;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTd1;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTd2;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrHd;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPr;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPpx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPpy;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRadius;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDistoType;
// Pass a list only with the OtherValue next to it: parseEnumeration takes them as separate
// arguments and can't notice a mismatched pair.
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TypeValues;
// Being constexpr, this number needs no initialisation at load time and can serve as a case label
// or template argument. It is compiled into the code that uses it, so a changed value takes effect
// only where that code is rebuilt. An unlisted type text reads as 1, the same as recti.
constexpr int TypeOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> DistoTypeValues;
// Equals the number of disto3d. After an unknown text has been parsed, formatEnumeration gives
// disto3d, and the text that was read is gone.
constexpr int DistoTypeOtherValue = 1;
} // namespace CameraFrame

// "L"
namespace Locator {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrU;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrA;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrD;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> UValues;
// Points at the third entry of UValues, not the first, so an unlisted u text reads as p. Inserting
// a text before p would move p to 4 and leave 3 naming another value.
constexpr int UOtherValue = 3;
} // namespace Locator

// "SHOT"
namespace Shot {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCi;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrW;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrH;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrVup;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRow;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCol;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSync;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTick;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRef;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> VupValues;
// An unlisted vup text reads as n, the first entry. R180 with a capital is such a text, although
// r180 is listed as 3.
constexpr int VupOtherValue = 1;
} // namespace Shot

// "MPLN"
namespace MaskPlane {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrImg;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUrl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrHash;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrE;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIm;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrC;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> ImValues;
// 1 is n, so once parsed, a misspelt im text can't be told from an explicit n. A caller that has
// to notice bad input must compare the text with the list beforehand, or pass a fallback of its
// own such as 0.
constexpr int ImOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> CValues;
// 2 is r, while a holds 1, so an unlisted c text is taken as r and not as the first entry.
// LookupTable declares constants with the same names but another fallback, which makes the
// qualifier matter.
constexpr int COtherValue = 2;
} // namespace MaskPlane

// "PELX"
namespace Project {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrApp;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPath;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrWrs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrId;
} // namespace Project

// "XREF"
namespace Xref {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUrl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrId;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TValues;
// 0 lies outside the listed numbers 1 to 8, so an unlisted t text stays recognisable after
// parsing. formatEnumeration turns this 0 into EmptyText and not into the text that was read, so
// writing it back loses the original.
constexpr int TOtherValue = 0;
} // namespace Xref

// "T"
namespace Translation {
// The attribute texts x, y and z recur in several namespaces, such as Rotation, Vertex and
// Scaling. Each has its own string objects, so names have to be compared by content and not by
// address.
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace Translation

// "R"
namespace Rotation {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace Rotation

// "C"
namespace Color {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrR;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrG;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
} // namespace Color

// "P"
namespace Position {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
// csys as an attribute text here and in Gis differs from the tag CSYS of CalibrationSystem only by
// case.
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCsys;
} // namespace Position

// "DPLN"
namespace DepthPlane {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrImg;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUrl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrHash;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrE;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSc;
} // namespace DepthPlane

// "TPLN"
namespace TexturePlane {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrImg;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUrl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrHash;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrE;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
} // namespace TexturePlane

// "TRNG"
namespace TimeRange {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrD;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrF;
} // namespace TimeRange

// "IPLN"
namespace ImagePlane {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrK;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrImg;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUrl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSrc;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrHash;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrE;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIm;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrG;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrD;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrEb;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> KValues;
// 1 is pln in this list. Panorama falls back to pln as well, but its number there is 9, so the two
// constants can't be swapped.
constexpr int KOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> ImValues;
// The same as MaskPlane::ImOtherValue, and the lists agree too, so im reads alike on both
// elements. The constants are independent: changing one leaves the other as it was.
constexpr int ImOtherValue = 1;
} // namespace ImagePlane

// "CINF"
namespace CameraInfo {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrType;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSw;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSh;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFbs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFbw;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFbh;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUfb;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFovs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFovx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRd;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRd2;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRd3;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTd1;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTd2;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRstatus;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRadius;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrHd;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPps;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPpx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPpy;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrA;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDistoType;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TypeValues;
// Agrees with CameraFrame::TypeOtherValue, so an unlisted type text reads as recti on either
// element.
constexpr int TypeOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> StatusValues;
// Not one of the listed numbers 1 to 6, so an unlisted text can be told from each listed one. Code
// that switches on the number needs a branch for 0.
constexpr int StatusOtherValue = 0;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> UfbValues;
// An unlisted ufb text reads as mm. Only the exact text in gives 2; inch, for example, falls back
// to 1.
constexpr int UfbOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> DistoTypeValues;
// 1 is disto3d, as in CameraFrame. A shortened text such as disto357 matches neither disto357i nor
// disto357d and reads as 1 too, because beginnings are not compared.
constexpr int DistoTypeOtherValue = 1;
} // namespace CameraInfo

// "MGRP"
namespace MappingGroup {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrM;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDu;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDv;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
} // namespace MappingGroup

// "PREFS"
namespace Preferences {
// The tag is the one name declared for this element; there are no Attr constants. The same holds
// for BoundingBox, CameraDistortion, Line and CameraResponse.
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
} // namespace Preferences

// "RULER"
namespace Ruler {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
} // namespace Ruler

// "PREL"
namespace PointRelation {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrLl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrEf;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TValues;
// 0 stands apart from the listed 1 to 7. A capital X is unlisted and gives 0, where x gives 1.
constexpr int TOtherValue = 0;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> IsValues;
// An unlisted is text reads as u, number 1. In the same element an unlisted t text gives 0, so
// only the t attribute shows after parsing that its text was unknown.
constexpr int IsOtherValue = 1;
} // namespace PointRelation

// "CHUNK"
namespace Chunk {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
} // namespace Chunk

// "SOBJ"
namespace SceneObject {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
} // namespace SceneObject

// "BBOX"
namespace BoundingBox {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
} // namespace BoundingBox

// "ANIM"
namespace AnimationPath {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
} // namespace AnimationPath

// "CSYS"
namespace CalibrationSystem {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL0;
} // namespace CalibrationSystem

// "EXPORT"
namespace ExportPreferences {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUlin;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUang;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrStart;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrAnim;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUfb;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIpds;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIpd;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrLs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrForviewer;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrAvatar;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrLoadscript;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrLoadtex;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrComplvl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUpaxis;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> UlinValues;
// 3 is m, the third entry, so unlisted texts such as MM or inch read as m and not as the leading
// mm. A unit added at the front or middle of UlinValues would shift m away from 3; one added at
// the end would not.
constexpr int UlinOtherValue = 3;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> UangValues;
// 1 is deg. Whole texts are compared, so radians is unlisted and reads as deg, not as rad.
constexpr int UangOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> UfbValues;
// 1 is mm in UfbValues. An element whose ulin and ufb texts are both unknown therefore reads as m
// for the first and mm for the second.
constexpr int UfbOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> UpaxisValues;
// 2 is yvector, so the fallback is neither the first entry nor one of the texts with a leading m,
// which are 4 to 6.
constexpr int UpaxisOtherValue = 2;
} // namespace ExportPreferences

// "MOSAIC"
namespace Mosaic {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCi;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrGcu;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrGcl;
} // namespace Mosaic

// "MTL"
namespace Material {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrA;
} // namespace Material

// "XCLUSTER"
namespace Cluster {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
} // namespace Cluster

// "CCSTR"
namespace CameraConstraint {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrK;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFovx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrA;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrEf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUy;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUz;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCamid;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> KValues;
// 1 is f in the list just above. ImagePlane, Marker and RenderArea also declare a KValues with
// other texts, so a K number has meaning only together with its namespace.
constexpr int KOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> IsValues;
// Equals PointRelation::IsOtherValue, and both lists begin with u, so an unlisted is text reads as
// u on either element.
constexpr int IsOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> AValues;
// Unlike the two fallbacks above, 0 is no listed number: x, y and z are 1 to 3, and an unlisted a
// text does not turn into one of them. Using the number minus 1 as an index needs a check for 0
// first.
constexpr int AOtherValue = 0;
} // namespace CameraConstraint

// "TRK"
namespace Track {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
} // namespace Track

// "RSYS"
namespace ReferenceSystem {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL0;
} // namespace ReferenceSystem

// "FG"
namespace FaceGroup {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrO;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrF;
} // namespace FaceGroup

// "URL"
namespace URLAddress {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrA;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TValues;
// Not to be confused with the listed text other, which parses to 4. The text other survives being
// read and written, while an unlisted text gives 0 and formats as EmptyText.
constexpr int TOtherValue = 0;
} // namespace URLAddress

// "PAN"
namespace Panorama {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrIf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRm;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrInt;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPath;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrFx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrVw;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrVh;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrW;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrH;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrBr;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrAc;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCam;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrUsedefinedviewport;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRenderorder;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> PfValues;
// 9 is pln, which stands in the second row of PfValues. Of the Panorama fallbacks this is the one
// furthest into its list, so a new text placed anywhere before pln would silently change what
// unknown texts read as.
constexpr int PfOtherValue = 9;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> IfValues;
// 1 is jpg. The spellings jpeg and JPG are unlisted and arrive at jpg through this fallback, but
// so does tiff, which does not become tif.
constexpr int IfOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> SfValues;
// An unlisted sf text reads as none, the first of the four entries.
constexpr int SfOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> RmValues;
// 3 is warp; smart and blnd come before it as 1 and 2, so an unlisted rm text does not select the
// first entry.
constexpr int RmOtherValue = 3;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> IntValues;
// 2 is bilinear, so an unlisted text such as lanczos, without its digit, is read as bilinear.
constexpr int IntOtherValue = 2;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> CxValues;
// 2 is rz, the last of two entries, so the text num has to be spelled exactly to get 1.
constexpr int CxOtherValue = 2;
} // namespace Panorama

// "HS"
namespace HotSpot {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrD;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTg;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTn;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrQt;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrC;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrP;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrF;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TgValues;
// 1 is same, so a tg text outside the five listed ones can't be told from same after parsing.
constexpr int TgOtherValue = 1;
} // namespace HotSpot

// "EXIF"
namespace Exif {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
} // namespace Exif

// "M"
namespace Marker {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrK;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRe;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTt;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrTm;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCf;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCs;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSc;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrLs;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> KValues;
// 6 is s, deep inside the eight entries. Reordering KValues or adding a text before s has to be
// matched by a change here, or unknown texts would take on another letter.
constexpr int KOtherValue = 6;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TValues;
// 1 is 2d. The text 3D with a capital is unlisted and so reads as 2d, not as 3d.
constexpr int TOtherValue = 1;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TmValues;
// 1 is n; the other three texts, fw, bw and bd, are reached only by an exact match.
constexpr int TmOtherValue = 1;
} // namespace Marker

// "KP"
namespace KeyPoint {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSid;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TValues;
// Same fallback and same two texts as Marker, so a t text reads alike on both elements, but the
// constants are separate and can drift apart if just one is edited.
constexpr int TOtherValue = 1;
} // namespace KeyPoint

// "V"
namespace Vertex {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace Vertex

// "RP"
namespace RotationPivot {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace RotationPivot

// "CTR"
namespace ContourMask {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> TValues;
// 0 where Marker and KeyPoint use 1: an unlisted t text is not taken for a listed one here. The
// text 2d, listed for those two, is unlisted for this element, which has p2d, and gives 0.
constexpr int TOtherValue = 0;
} // namespace ContourMask

// "F"
namespace Face {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
} // namespace Face

// "DISTO"
namespace CameraDistortion {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
} // namespace CameraDistortion

// "VSTR"
namespace StringValue {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
// The pair n and v is declared with the same texts for RealValue, IntegerValue and BooleanValue,
// so these four elements are told apart by their tags alone.
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
} // namespace StringValue

// "RECT"
namespace Rectangle {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrR;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
} // namespace Rectangle

// "GIS"
namespace Gis {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDatum;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrCsys;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> DatumValues;
// 0 keeps an unlisted datum apart from WGS84, which is 1. A caller that ignores the number would
// treat both alike, since parseEnumeration reports no error.
constexpr int DatumOtherValue = 0;
} // namespace Gis

// "IFRM"
namespace ImageFrame {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrF;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrRl;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> FValues;
// 1 is na, the first entry, so an unlisted f text is never taken for one of the single letters at
// 2 to 7.
constexpr int FOtherValue = 1;
} // namespace ImageFrame

// "CMESH"
namespace CompactMesh {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrXrefid;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrQ;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
} // namespace CompactMesh

// "VREAL"
namespace RealValue {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
} // namespace RealValue

// "HZ"
namespace Horizon {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrEf;
} // namespace Horizon

// "RDST"
namespace ReferenceDistance {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrD;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL1;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL2;
} // namespace ReferenceDistance

// "EQLZ"
namespace EqualizationFunction {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
} // namespace EqualizationFunction

// "EQPR"
namespace PairEqualizationFunc {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrI;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrMl;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrW;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrH;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDx;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDy;
} // namespace PairEqualizationFunc

// "LINE"
namespace Line {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
} // namespace Line

// "SE"
namespace SharpEdge {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
} // namespace SharpEdge

// "KPG"
namespace KeyGroup {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrPid;
} // namespace KeyGroup

// "TKA"
namespace TrackingArea {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrO;
} // namespace TrackingArea

// "N"
namespace Normal {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace Normal

// "RPC"
namespace RotationCompensation {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace RotationCompensation

// "MG"
namespace MaterialGroup {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrM;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrF;
} // namespace MaterialGroup

// "TKP"
namespace TrackingPattern {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrO;
} // namespace TrackingPattern

// "VCLR"
namespace ColorValue {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
// In place of the single v of the other named values, this element has r, g and b, the same texts
// as in Color.
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrR;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrG;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrB;
} // namespace ColorValue

// "SPC"
namespace ScalingCompensation {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace ScalingCompensation

// "FUNC"
namespace Func {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrDim;
} // namespace Func

// "TC"
namespace TextureCoordinate {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrU;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
} // namespace TextureCoordinate

// "SP"
namespace ScalingPivot {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace ScalingPivot

// "MESH"
namespace Mesh {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrM;
} // namespace Mesh

// "RA"
namespace RotationAxis {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace RotationAxis

// "RESP"
namespace CameraResponse {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
} // namespace CameraResponse

// "XF"
namespace Transform {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrT;
} // namespace Transform

// "VBOOL"
namespace BooleanValue {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
} // namespace BooleanValue

// "RAXIS"
namespace ReferenceAxis {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrA;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL1;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL2;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrL3;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> AValues;
// The same as CameraConstraint::AOtherValue, with the same list x, y, z. Code shared by both
// elements can treat 0 as no listed axis text.
constexpr int AOtherValue = 0;
} // namespace ReferenceAxis

// "VINT"
namespace IntegerValue {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrV;
} // namespace IntegerValue

// "VBLOB"
namespace BinaryObject {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrN;
// Alongside n there is s and no v, so code that handles named values in general can't expect a v
// attribute on this element.
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS;
} // namespace BinaryObject

// "S"
namespace Scaling {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrX;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrY;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrZ;
} // namespace Scaling

// "RDA"
namespace RenderArea {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrW;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrH;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrK;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> KValues;
// 1 is pln. The texts cube, ccyl and nadir are listed for ImagePlane but not here, so all three
// read as pln on this element.
constexpr int KOtherValue = 1;
} // namespace RenderArea

// "MAP"
namespace TextureMap {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrImg;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrSl;
} // namespace TextureMap

// "STITCH"
namespace Stitching {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS1;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrS2;
} // namespace Stitching

// "LUT"
namespace LookupTable {
KVL_APP_SERVICE_EXPORT extern const std::wstring Tag;
KVL_APP_SERVICE_EXPORT extern const std::wstring AttrC;
KVL_APP_SERVICE_EXPORT extern const std::vector<std::wstring> CValues;
// 1 is l. MaskPlane uses 2, which is r, for its attribute of the same name, so the same unknown c
// text gives different results on the two elements.
constexpr int COtherValue = 1;
} // namespace LookupTable

} // namespace PelxVocabulary
