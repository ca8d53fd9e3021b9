/*
 * Holds the single definition of the tag, attribute and value texts of a scene-description format,
 * and turns enumerated value texts into numbers and back. A caller matches names against the Tag
 * and Attr strings, passes an attribute's text with its list to parseEnumeration, and later gives
 * the same list to formatEnumeration to get from the number to a text. The place of a text in its
 * list is its number, so the order of the lists carries meaning. The two functions hold no state;
 * they share only the numbering from 1 and the fallback string.
 */
#include "PelxVocabulary.h"

namespace PelxVocabulary {

// A const object at namespace scope has internal linkage unless it was declared extern before. The
// declarations in the included header supply that for the constants here; without the include,
// other source files that use these names would fail to link.
const std::wstring DocumentTypeName;
// formatEnumeration hands this string out by reference, so it has to be an object that outlives
// the call. A local string in that function would leave the caller with a dangling reference.
const std::wstring EmptyText;

// Scans from the front and stops at the first equal text, so if a text were listed twice, the
// number of its second place would never be returned. An empty list skips the loop and gives
// otherValue. The search is linear, which stays cheap for these lists, the longest having 13
// entries.
int parseEnumeration(const std::vector<std::wstring>& values, const std::wstring& text, int otherValue)
{
    for (std::size_t index = 0; index < values.size(); ++index) {
        // The comparison is exact: nothing trims blanks or folds case, so neither Recti nor recti
        // with a leading blank matches recti.
        if (values[index] == text) {
            // Adding 1 keeps 0 out of the results for listed texts, which lets a list use 0 as its
            // mark for an unlisted text. For example, cyl in ImagePlane::KValues sits at index 2
            // and gives 3.
            return static_cast<int>(index) + 1;
        }
    }
    // The fallback is returned as given, with no check against the list. It may equal a listed
    // number, and then the caller can't tell the two cases apart: with Locator::UValues and 3,
    // both p and an unknown text give 3.
    return otherValue;
}

// Undoes parseEnumeration for a listed text when given the same list. The result refers to an
// element of values or to EmptyText and is not a copy, so the list must live as long as the result
// is used; a temporary vector as argument would leave it dangling. The const lists below last
// until static objects are destroyed, so references into them can be held while the library is in
// use.
const std::wstring& formatEnumeration(const std::vector<std::wstring>& values, int number)
{
    // The lower bound needs its own test: 0 is not greater than the size, so it would pass the
    // second test, and the subtraction below would wrap around to the largest size_t. Testing it
    // first also means that only positive numbers reach the unsigned cast. With six values, 1 to 6
    // go on and 0, -1 and 7 do not.
    if (number < 1 || static_cast<std::size_t>(number) > values.size()) {
        // No exception or flag marks a number outside the list. The 0 that some lists use for
        // unlisted text also ends here.
        return EmptyText;
    }
    // Takes off the 1 that parseEnumeration added: number 3 with Shot::VupValues reads index 2 and
    // gives r180. operator[] does no bounds check of its own and relies on the test above.
    return values[static_cast<std::size_t>(number) - 1];
}

namespace CameraFrame {
// No two namespaces below share a tag, while short attribute texts such as n, i and t recur in
// many of them. An attribute text therefore identifies something only together with its element.
const std::wstring Tag = L"CFRM";
const std::wstring AttrN = L"n";
const std::wstring AttrType = L"type";
const std::wstring AttrT = L"t";
const std::wstring AttrCf = L"cf";
const std::wstring AttrFovx = L"fovx";
const std::wstring AttrRd = L"rd";
const std::wstring AttrRd2 = L"rd2";
const std::wstring AttrRd3 = L"rd3";
const std::wstring AttrTd1 = L"td1";
const std::wstring AttrTd2 = L"td2";
const std::wstring AttrHd = L"hd";
const std::wstring AttrPr = L"pr";
const std::wstring AttrPpx = L"ppx";
const std::wstring AttrPpy = L"ppy";
const std::wstring AttrRadius = L"radius";
// The capital T inside the text counts, since XML names are case-sensitive: distotype would be
// another attribute.
const std::wstring AttrDistoType = L"distoType";
// Numbers run from recti = 1 to sunex = 6. CameraInfo::TypeValues holds the same six texts in the
// same order, so a number stands for the same text in both; changing one list alone would end
// that.
const std::vector<std::wstring> TypeValues = {L"recti", L"feff", L"fefs", L"fec", L"fecs", L"sunex"};
// The order is not regular and must not be tidied: the first three texts end in d and the next
// three in i, but then disto357i is 7 and comes before disto357d at 8. Sorting the list would
// renumber the values.
const std::vector<std::wstring> DistoTypeValues = {L"disto3d",   L"disto234d", L"disto35d",
                                                   L"disto3i",   L"disto234i", L"disto35i",
                                                   L"disto357i", L"disto357d", L"disto357d_tg2"};
} // namespace CameraFrame

namespace Locator {
const std::wstring Tag = L"L";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrU = L"u";
const std::wstring AttrA = L"a";
const std::wstring AttrD = L"d";
const std::wstring AttrS = L"s";
const std::wstring AttrV = L"v";
// Numbered n = 1, k = 2, p = 3, a = 4. The fallback in the header names a place in this list, so a
// text inserted before p would change what an unknown text reads as.
const std::vector<std::wstring> UValues = {L"n", L"k", L"p", L"a"};
} // namespace Locator

namespace Shot {
const std::wstring Tag = L"SHOT";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrCi = L"ci";
const std::wstring AttrW = L"w";
const std::wstring AttrH = L"h";
const std::wstring AttrVup = L"vup";
const std::wstring AttrZ = L"z";
const std::wstring AttrTf = L"tf";
const std::wstring AttrRow = L"row";
const std::wstring AttrCol = L"col";
const std::wstring AttrSync = L"sync";
const std::wstring AttrTick = L"tick";
const std::wstring AttrRef = L"ref";
// Numbered n = 1, r90cw = 2, r180 = 3, r90ccw = 4. The number is a place in the list, not an angle
// or a count of turns to calculate with.
const std::vector<std::wstring> VupValues = {L"n", L"r90cw", L"r180", L"r90ccw"};
} // namespace Shot

namespace MaskPlane {
const std::wstring Tag = L"MPLN";
const std::wstring AttrImg = L"img";
const std::wstring AttrUrl = L"url";
const std::wstring AttrHash = L"hash";
const std::wstring AttrB = L"b";
const std::wstring AttrE = L"e";
const std::wstring AttrS = L"s";
const std::wstring AttrIm = L"im";
const std::wstring AttrV = L"v";
const std::wstring AttrC = L"c";
// The same texts and order as ImagePlane::ImValues, kept as a separate vector; an added text has
// to go into both if the numbers are to stay alike.
const std::vector<std::wstring> ImValues = {L"n", L"e", L"o"};
// a is 1 and r, g, b are 2 to 4. LookupTable::CValues gives r, g and b the same numbers but has l
// in first place, so number 1 differs between the two.
const std::vector<std::wstring> CValues = {L"a", L"r", L"g", L"b"};
} // namespace MaskPlane

namespace Project {
const std::wstring Tag = L"PELX";
const std::wstring AttrV = L"v";
const std::wstring AttrApp = L"app";
const std::wstring AttrPath = L"path";
const std::wstring AttrWrs = L"wrs";
const std::wstring AttrId = L"id";
} // namespace Project

namespace Xref {
const std::wstring Tag = L"XREF";
const std::wstring AttrUrl = L"url";
const std::wstring AttrT = L"t";
const std::wstring AttrId = L"id";
// Eight texts, from refproject = 1 to project_thumbnail = 8. The capital D in markers2D is part of
// the text; markers2d would not match.
const std::vector<std::wstring> TValues = {L"refproject", L"markers2D", L"locators", L"l_colors",
                                           L"mesh",       L"proxymesh", L"project",  L"project_thumbnail"};
} // namespace Xref

namespace Translation {
// Tag T and the attribute text t used by other elements differ only in case, as do R and r, C and
// c, and V and v. Matching without regard to case would blur them.
const std::wstring Tag = L"T";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace Translation

namespace Rotation {
const std::wstring Tag = L"R";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace Rotation

namespace Color {
const std::wstring Tag = L"C";
const std::wstring AttrR = L"r";
const std::wstring AttrG = L"g";
const std::wstring AttrB = L"b";
} // namespace Color

namespace Position {
const std::wstring Tag = L"P";
const std::wstring AttrT = L"t";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
const std::wstring AttrCsys = L"csys";
} // namespace Position

namespace DepthPlane {
const std::wstring Tag = L"DPLN";
const std::wstring AttrImg = L"img";
const std::wstring AttrUrl = L"url";
const std::wstring AttrHash = L"hash";
const std::wstring AttrB = L"b";
const std::wstring AttrE = L"e";
const std::wstring AttrS = L"s";
const std::wstring AttrSc = L"sc";
} // namespace DepthPlane

namespace TexturePlane {
const std::wstring Tag = L"TPLN";
const std::wstring AttrImg = L"img";
const std::wstring AttrUrl = L"url";
const std::wstring AttrHash = L"hash";
const std::wstring AttrB = L"b";
const std::wstring AttrE = L"e";
const std::wstring AttrS = L"s";
} // namespace TexturePlane

namespace TimeRange {
const std::wstring Tag = L"TRNG";
const std::wstring AttrT = L"t";
const std::wstring AttrD = L"d";
const std::wstring AttrF = L"f";
} // namespace TimeRange

namespace ImagePlane {
const std::wstring Tag = L"IPLN";
const std::wstring AttrK = L"k";
const std::wstring AttrImg = L"img";
const std::wstring AttrUrl = L"url";
const std::wstring AttrSrc = L"src";
const std::wstring AttrHash = L"hash";
const std::wstring AttrB = L"b";
const std::wstring AttrE = L"e";
const std::wstring AttrS = L"s";
const std::wstring AttrCf = L"cf";
const std::wstring AttrIm = L"im";
const std::wstring AttrG = L"g";
const std::wstring AttrD = L"d";
const std::wstring AttrEb = L"eb";
// Here pln is 1, cyl is 3 and sph is 5. Panorama::PfValues and RenderArea::KValues hold these
// texts too but number them differently, so a number can't be carried from one list to another.
const std::vector<std::wstring> KValues = {L"pln", L"cube", L"cyl", L"ccyl", L"sph", L"nadir"};
const std::vector<std::wstring> ImValues = {L"n", L"e", L"o"};
} // namespace ImagePlane

namespace CameraInfo {
const std::wstring Tag = L"CINF";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrType = L"type";
const std::wstring AttrSw = L"sw";
const std::wstring AttrSh = L"sh";
const std::wstring AttrFbs = L"fbs";
const std::wstring AttrFbw = L"fbw";
const std::wstring AttrFbh = L"fbh";
const std::wstring AttrUfb = L"ufb";
const std::wstring AttrFovs = L"fovs";
const std::wstring AttrFovx = L"fovx";
const std::wstring AttrDs = L"ds";
const std::wstring AttrRd = L"rd";
const std::wstring AttrRd2 = L"rd2";
const std::wstring AttrRd3 = L"rd3";
const std::wstring AttrTd1 = L"td1";
const std::wstring AttrTd2 = L"td2";
const std::wstring AttrRstatus = L"rstatus";
const std::wstring AttrRadius = L"radius";
const std::wstring AttrHd = L"hd";
const std::wstring AttrPps = L"pps";
const std::wstring AttrPpx = L"ppx";
const std::wstring AttrPpy = L"ppy";
const std::wstring AttrA = L"a";
const std::wstring AttrDistoType = L"distoType";
const std::vector<std::wstring> TypeValues = {L"recti", L"feff", L"fefs", L"fec", L"fecs", L"sunex"};
// Numbered k = 1, c = 2, v = 3, i = 4, u = 5, s = 6. The attribute constant in this namespace is
// AttrRstatus, while the list is named Status, so a search for RstatusValues finds nothing.
const std::vector<std::wstring> StatusValues = {L"k", L"c", L"v", L"i", L"u", L"s"};
// in is 2 here but 5 in ExportPreferences::UlinValues, so the two kinds of unit number can't stand
// in for each other.
const std::vector<std::wstring> UfbValues = {L"mm", L"in"};
// Matches CameraFrame::DistoTypeValues text for text, including its irregular order, so a number
// read from one element gives the same text with the other's list.
const std::vector<std::wstring> DistoTypeValues = {L"disto3d",   L"disto234d", L"disto35d",
                                                   L"disto3i",   L"disto234i", L"disto35i",
                                                   L"disto357i", L"disto357d", L"disto357d_tg2"};
} // namespace CameraInfo

namespace MappingGroup {
const std::wstring Tag = L"MGRP";
const std::wstring AttrN = L"n";
const std::wstring AttrM = L"m";
const std::wstring AttrDu = L"du";
const std::wstring AttrDv = L"dv";
const std::wstring AttrS = L"s";
} // namespace MappingGroup

namespace Preferences {
const std::wstring Tag = L"PREFS";
} // namespace Preferences

namespace Ruler {
const std::wstring Tag = L"RULER";
const std::wstring AttrN = L"n";
} // namespace Ruler

namespace PointRelation {
const std::wstring Tag = L"PREL";
const std::wstring AttrN = L"n";
const std::wstring AttrRs = L"rs";
const std::wstring AttrT = L"t";
const std::wstring AttrIs = L"is";
const std::wstring AttrV = L"v";
const std::wstring AttrLl = L"ll";
const std::wstring AttrEf = L"ef";
// x, y and z are 1 to 3, followed by c = 4, a = 5, p = 6 and d = 7. New texts belong at the end,
// where they leave these numbers alone.
const std::vector<std::wstring> TValues = {L"x", L"y", L"z", L"c", L"a", L"p", L"d"};
// Repeated with the same order in CameraConstraint: u = 1, e = 2, k = 3.
const std::vector<std::wstring> IsValues = {L"u", L"e", L"k"};
} // namespace PointRelation

namespace Chunk {
const std::wstring Tag = L"CHUNK";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrS = L"s";
} // namespace Chunk

namespace SceneObject {
const std::wstring Tag = L"SOBJ";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
} // namespace SceneObject

namespace BoundingBox {
const std::wstring Tag = L"BBOX";
} // namespace BoundingBox

namespace AnimationPath {
const std::wstring Tag = L"ANIM";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
} // namespace AnimationPath

namespace CalibrationSystem {
const std::wstring Tag = L"CSYS";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
// The text is a small letter l followed by the digit zero, as it is for ReferenceSystem.
const std::wstring AttrL0 = L"l0";
} // namespace CalibrationSystem

namespace ExportPreferences {
const std::wstring Tag = L"EXPORT";
const std::wstring AttrUlin = L"ulin";
const std::wstring AttrUang = L"uang";
const std::wstring AttrStart = L"start";
const std::wstring AttrAnim = L"anim";
const std::wstring AttrUfb = L"ufb";
const std::wstring AttrIpds = L"ipds";
const std::wstring AttrIpd = L"ipd";
const std::wstring AttrLs = L"ls";
const std::wstring AttrForviewer = L"forviewer";
const std::wstring AttrAvatar = L"avatar";
const std::wstring AttrLoadscript = L"loadscript";
const std::wstring AttrLoadtex = L"loadtex";
const std::wstring AttrComplvl = L"complvl";
const std::wstring AttrUpaxis = L"upaxis";
// Numbered mm = 1, cm = 2, m = 3, km = 4, in = 5, ft = 6, yd = 7, mi = 8. The texts m and mm are
// told apart because whole strings are compared.
const std::vector<std::wstring> UlinValues = {L"mm", L"cm", L"m", L"km", L"in", L"ft", L"yd", L"mi"};
const std::vector<std::wstring> UangValues = {L"deg", L"rad"};
const std::vector<std::wstring> UfbValues = {L"mm", L"in"};
// The three texts with a leading m follow the plain ones in the same order, so each is 3 higher
// than its partner: xvector is 1 and mxvector is 4. Inserting a text between the groups would
// break that offset.
const std::vector<std::wstring> UpaxisValues = {L"xvector",  L"yvector",  L"zvector",
                                                L"mxvector", L"myvector", L"mzvector"};
} // namespace ExportPreferences

namespace Mosaic {
const std::wstring Tag = L"MOSAIC";
const std::wstring AttrN = L"n";
const std::wstring AttrCi = L"ci";
const std::wstring AttrSl = L"sl";
const std::wstring AttrGcu = L"gcu";
const std::wstring AttrGcl = L"gcl";
} // namespace Mosaic

namespace Material {
const std::wstring Tag = L"MTL";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrA = L"a";
} // namespace Material

namespace Cluster {
const std::wstring Tag = L"XCLUSTER";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
} // namespace Cluster

namespace CameraConstraint {
const std::wstring Tag = L"CCSTR";
const std::wstring AttrN = L"n";
const std::wstring AttrK = L"k";
const std::wstring AttrIs = L"is";
const std::wstring AttrFovx = L"fovx";
const std::wstring AttrA = L"a";
const std::wstring AttrEf = L"ef";
const std::wstring AttrUx = L"ux";
const std::wstring AttrUy = L"uy";
const std::wstring AttrUz = L"uz";
const std::wstring AttrCamid = L"camid";
// f and fix are separate entries, 1 and 5, as are d = 4 and pln = 3; no entry is matched by its
// beginning.
const std::vector<std::wstring> KValues = {L"f", L"pan", L"pln", L"d", L"fix", L"pos"};
const std::vector<std::wstring> IsValues = {L"u", L"e", L"k"};
const std::vector<std::wstring> AValues = {L"x", L"y", L"z"};
} // namespace CameraConstraint

namespace Track {
const std::wstring Tag = L"TRK";
const std::wstring AttrI = L"i";
} // namespace Track

namespace ReferenceSystem {
const std::wstring Tag = L"RSYS";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrL0 = L"l0";
} // namespace ReferenceSystem

namespace FaceGroup {
const std::wstring Tag = L"FG";
const std::wstring AttrO = L"o";
const std::wstring AttrF = L"f";
} // namespace FaceGroup

namespace URLAddress {
const std::wstring Tag = L"URL";
const std::wstring AttrT = L"t";
const std::wstring AttrA = L"a";
// other is a real entry with number 4. It is not the fallback for unlisted texts, which has its
// own number in the header.
const std::vector<std::wstring> TValues = {L"http", L"mail", L"ftp", L"other"};
} // namespace URLAddress

namespace Panorama {
const std::wstring Tag = L"PAN";
const std::wstring AttrPf = L"pf";
const std::wstring AttrIf = L"if";
const std::wstring AttrSf = L"sf";
const std::wstring AttrRm = L"rm";
const std::wstring AttrInt = L"int";
const std::wstring AttrPath = L"path";
const std::wstring AttrFx = L"fx";
const std::wstring AttrVw = L"vw";
const std::wstring AttrVh = L"vh";
const std::wstring AttrCx = L"cx";
const std::wstring AttrW = L"w";
const std::wstring AttrH = L"h";
const std::wstring AttrBr = L"br";
const std::wstring AttrAc = L"ac";
const std::wstring AttrCam = L"cam";
const std::wstring AttrUsedefinedviewport = L"usedefinedviewport";
const std::wstring AttrRenderorder = L"renderorder";
// Numbers follow the reading order across both rows: cyl ends the first row as 6, ccyl starts the
// second as 7, and ivpcube is 12.
const std::vector<std::wstring> PfValues = {L"qt4",  L"qt5", L"sw3d", L"vrml",   L"cube",   L"cyl",
                                            L"ccyl", L"sph", L"pln",  L"ivpsph", L"ivpcyl", L"ivpcube"};
// Each format has one accepted spelling: jpg = 1 and tif = 9 match, while jpeg and tiff do not.
const std::vector<std::wstring> IfValues = {L"jpg", L"psd", L"iff", L"pic",  L"png", L"ppm", L"sgi",
                                            L"tga", L"tif", L"ivp", L"spiv", L"exr", L"hdr"};
const std::vector<std::wstring> SfValues = {L"none", L"normal", L"more", L"most"};
const std::vector<std::wstring> RmValues = {L"smart", L"blnd", L"warp", L"ext"};
// The digit in a lanczos text is not its number: lanczos3 is 5, lanczos4 is 6 and lanczos5 is 7.
const std::vector<std::wstring> IntValues = {L"nearest",  L"bilinear", L"bicubic", L"mitchell",
                                             L"lanczos3", L"lanczos4", L"lanczos5"};
const std::vector<std::wstring> CxValues = {L"num", L"rz"};
} // namespace Panorama

namespace HotSpot {
const std::wstring Tag = L"HS";
const std::wstring AttrD = L"d";
const std::wstring AttrTg = L"tg";
const std::wstring AttrTn = L"tn";
const std::wstring AttrQt = L"qt";
const std::wstring AttrC = L"c";
const std::wstring AttrP = L"p";
const std::wstring AttrT = L"t";
const std::wstring AttrF = L"f";
const std::vector<std::wstring> TgValues = {L"same", L"new", L"name", L"plug", L"play"};
} // namespace HotSpot

namespace Exif {
const std::wstring Tag = L"EXIF";
const std::wstring AttrT = L"t";
} // namespace Exif

namespace Marker {
const std::wstring Tag = L"M";
const std::wstring AttrI = L"i";
const std::wstring AttrK = L"k";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
const std::wstring AttrT = L"t";
const std::wstring AttrRe = L"re";
const std::wstring AttrTt = L"tt";
const std::wstring AttrTm = L"tm";
const std::wstring AttrCf = L"cf";
const std::wstring AttrCs = L"cs";
const std::wstring AttrSc = L"sc";
const std::wstring AttrLs = L"ls";
// Numbered b = 1, i = 2, a = 3, e = 4, p = 5, s = 6, m = 7, f = 8. The letters are in no sorted
// order, so sorting them would change the numbers.
const std::vector<std::wstring> KValues = {L"b", L"i", L"a", L"e", L"p", L"s", L"m", L"f"};
const std::vector<std::wstring> TValues = {L"2d", L"3d"};
const std::vector<std::wstring> TmValues = {L"n", L"fw", L"bw", L"bd"};
} // namespace Marker

namespace KeyPoint {
const std::wstring Tag = L"KP";
const std::wstring AttrSid = L"sid";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
const std::wstring AttrT = L"t";
const std::vector<std::wstring> TValues = {L"2d", L"3d"};
} // namespace KeyPoint

namespace Vertex {
const std::wstring Tag = L"V";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace Vertex

namespace RotationPivot {
const std::wstring Tag = L"RP";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace RotationPivot

namespace ContourMask {
const std::wstring Tag = L"CTR";
const std::wstring AttrI = L"i";
const std::wstring AttrN = L"n";
const std::wstring AttrT = L"t";
const std::wstring AttrV = L"v";
// These texts carry a leading p, unlike 2d and 3d in Marker and KeyPoint, so neither set is
// recognised by the other's list.
const std::vector<std::wstring> TValues = {L"p2d", L"p3d"};
} // namespace ContourMask

namespace Face {
const std::wstring Tag = L"F";
const std::wstring AttrV = L"v";
const std::wstring AttrN = L"n";
const std::wstring AttrT = L"t";
} // namespace Face

namespace CameraDistortion {
const std::wstring Tag = L"DISTO";
} // namespace CameraDistortion

namespace StringValue {
const std::wstring Tag = L"VSTR";
const std::wstring AttrN = L"n";
const std::wstring AttrV = L"v";
} // namespace StringValue

namespace Rectangle {
const std::wstring Tag = L"RECT";
const std::wstring AttrL = L"l";
const std::wstring AttrR = L"r";
const std::wstring AttrT = L"t";
const std::wstring AttrB = L"b";
} // namespace Rectangle

namespace Gis {
const std::wstring Tag = L"GIS";
const std::wstring AttrDatum = L"datum";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
const std::wstring AttrCsys = L"csys";
// With one entry, 1 is the sole listed number. The match is still by case, so wgs84 is treated as
// unlisted.
const std::vector<std::wstring> DatumValues = {L"WGS84"};
} // namespace Gis

namespace ImageFrame {
const std::wstring Tag = L"IFRM";
const std::wstring AttrT = L"t";
const std::wstring AttrF = L"f";
const std::wstring AttrRl = L"rl";
// na takes number 1, which shifts the single letters to 2 to 7: f = 2, r = 3, b = 4, l = 5, u = 6,
// d = 7.
const std::vector<std::wstring> FValues = {L"na", L"f", L"r", L"b", L"l", L"u", L"d"};
} // namespace ImageFrame

namespace CompactMesh {
const std::wstring Tag = L"CMESH";
const std::wstring AttrXrefid = L"xrefid";
const std::wstring AttrQ = L"q";
const std::wstring AttrB = L"b";
} // namespace CompactMesh

namespace RealValue {
const std::wstring Tag = L"VREAL";
const std::wstring AttrN = L"n";
const std::wstring AttrV = L"v";
} // namespace RealValue

namespace Horizon {
const std::wstring Tag = L"HZ";
const std::wstring AttrEf = L"ef";
} // namespace Horizon

namespace ReferenceDistance {
const std::wstring Tag = L"RDST";
const std::wstring AttrD = L"d";
const std::wstring AttrL1 = L"l1";
const std::wstring AttrL2 = L"l2";
} // namespace ReferenceDistance

namespace EqualizationFunction {
const std::wstring Tag = L"EQLZ";
const std::wstring AttrB = L"b";
} // namespace EqualizationFunction

namespace PairEqualizationFunc {
const std::wstring Tag = L"EQPR";
const std::wstring AttrI = L"i";
const std::wstring AttrMl = L"ml";
const std::wstring AttrW = L"w";
const std::wstring AttrH = L"h";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrDx = L"dx";
const std::wstring AttrDy = L"dy";
} // namespace PairEqualizationFunc

namespace Line {
const std::wstring Tag = L"LINE";
} // namespace Line

namespace SharpEdge {
const std::wstring Tag = L"SE";
const std::wstring AttrV = L"v";
} // namespace SharpEdge

namespace KeyGroup {
const std::wstring Tag = L"KPG";
const std::wstring AttrPid = L"pid";
} // namespace KeyGroup

namespace TrackingArea {
const std::wstring Tag = L"TKA";
const std::wstring AttrO = L"o";
} // namespace TrackingArea

namespace Normal {
const std::wstring Tag = L"N";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace Normal

namespace RotationCompensation {
const std::wstring Tag = L"RPC";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace RotationCompensation

namespace MaterialGroup {
const std::wstring Tag = L"MG";
const std::wstring AttrM = L"m";
const std::wstring AttrF = L"f";
} // namespace MaterialGroup

namespace TrackingPattern {
const std::wstring Tag = L"TKP";
const std::wstring AttrO = L"o";
} // namespace TrackingPattern

namespace ColorValue {
const std::wstring Tag = L"VCLR";
const std::wstring AttrN = L"n";
const std::wstring AttrR = L"r";
const std::wstring AttrG = L"g";
const std::wstring AttrB = L"b";
} // namespace ColorValue

namespace ScalingCompensation {
const std::wstring Tag = L"SPC";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace ScalingCompensation

namespace Func {
const std::wstring Tag = L"FUNC";
const std::wstring AttrDim = L"dim";
} // namespace Func

namespace TextureCoordinate {
const std::wstring Tag = L"TC";
const std::wstring AttrU = L"u";
const std::wstring AttrV = L"v";
} // namespace TextureCoordinate

namespace ScalingPivot {
const std::wstring Tag = L"SP";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace ScalingPivot

namespace Mesh {
const std::wstring Tag = L"MESH";
const std::wstring AttrM = L"m";
} // namespace Mesh

namespace RotationAxis {
const std::wstring Tag = L"RA";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace RotationAxis

namespace CameraResponse {
const std::wstring Tag = L"RESP";
} // namespace CameraResponse

namespace Transform {
const std::wstring Tag = L"XF";
const std::wstring AttrT = L"t";
} // namespace Transform

namespace BooleanValue {
const std::wstring Tag = L"VBOOL";
const std::wstring AttrN = L"n";
const std::wstring AttrV = L"v";
} // namespace BooleanValue

namespace ReferenceAxis {
const std::wstring Tag = L"RAXIS";
const std::wstring AttrA = L"a";
const std::wstring AttrL1 = L"l1";
const std::wstring AttrL2 = L"l2";
const std::wstring AttrL3 = L"l3";
const std::vector<std::wstring> AValues = {L"x", L"y", L"z"};
} // namespace ReferenceAxis

namespace IntegerValue {
const std::wstring Tag = L"VINT";
const std::wstring AttrN = L"n";
const std::wstring AttrV = L"v";
} // namespace IntegerValue

namespace BinaryObject {
const std::wstring Tag = L"VBLOB";
const std::wstring AttrN = L"n";
const std::wstring AttrS = L"s";
} // namespace BinaryObject

namespace Scaling {
const std::wstring Tag = L"S";
const std::wstring AttrX = L"x";
const std::wstring AttrY = L"y";
const std::wstring AttrZ = L"z";
} // namespace Scaling

namespace RenderArea {
const std::wstring Tag = L"RDA";
const std::wstring AttrW = L"w";
const std::wstring AttrH = L"h";
const std::wstring AttrK = L"k";
// Numbered pln = 1, cyl = 2, sph = 3; there is no cube or ccyl as in ImagePlane::KValues, which
// also gives cyl and sph other numbers.
const std::vector<std::wstring> KValues = {L"pln", L"cyl", L"sph"};
} // namespace RenderArea

namespace TextureMap {
const std::wstring Tag = L"MAP";
const std::wstring AttrImg = L"img";
const std::wstring AttrSl = L"sl";
} // namespace TextureMap

namespace Stitching {
const std::wstring Tag = L"STITCH";
const std::wstring AttrS1 = L"s1";
const std::wstring AttrS2 = L"s2";
} // namespace Stitching

namespace LookupTable {
const std::wstring Tag = L"LUT";
const std::wstring AttrC = L"c";
// Begins with l = 1 where MaskPlane::CValues begins with a; from r = 2 onwards the two agree.
const std::vector<std::wstring> CValues = {L"l", L"r", L"g", L"b"};
} // namespace LookupTable

} // namespace PelxVocabulary
