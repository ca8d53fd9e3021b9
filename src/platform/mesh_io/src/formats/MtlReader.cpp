/*
 * Turns material libraries into texture indices that faces can carry. Reading a library walks its
 * lines, remembers the material opened last, and resolves that material's diffuse map to an entry
 * in the model's texture list. Both maps persist between libraries, so later ones add to earlier
 * ones, and a name gives a useful index only after its library has been read. Problems are logged
 * and leave -1 behind instead of stopping the import.
 */
#include "formats/MtlReader.h"

#include "formats/FormatSupport.h"
#include "formats/TextScanner.h"

namespace Mavix::IO::Formats {

namespace {

// Options of a map statement and how many numbers follow each.
int mapOptionArguments(std::string_view option)
{
    if (option == "-blendu" || option == "-blendv" || option == "-clamp" || option == "-cc" || option == "-bm"
        || option == "-boost" || option == "-texres" || option == "-imfchan" || option == "-type")
        return 1;
    if (option == "-mm")
        return 2;
    if (option == "-o" || option == "-s" || option == "-t")
        return 3;
    // An unrecognised option is dropped alone; whatever follows it is taken as the next option or
    // the file name.
    return 0;
}

bool isNumber(std::string_view token)
{
    double value = 0;
    return parseDouble(token, value);
}

// The file name of a map statement: what follows the options. Names may hold blanks.
std::string mapFileName(std::string_view arguments)
{
    LineTokens tokens(arguments);
    std::string_view rest = tokens.remainder();
    while (!rest.empty() && rest.front() == '-') {
        std::string_view option;
        tokens.next(option);
        int count = mapOptionArguments(option);
        for (int i = 0; i < count; ++i) {
            // Scanning on a copy leaves the file name unconsumed when the option has fewer
            // numbers: in "-s 2 2 wood.png" the third lookahead meets "wood.png", is discarded,
            // and the name stays whole.
            LineTokens lookahead = tokens;
            std::string_view argument;
            if (!lookahead.next(argument))
                break;
            // -o, -s and -t take one to three numbers.
            if (i > 0 && !isNumber(argument))
                break;
            tokens = lookahead;
        }
        rest = tokens.remainder();
    }
    return std::string(rest);
}

} // namespace

MtlReader::MtlReader(ModelData& model, std::vector<std::wstring> searchFolders)
    : m_model(model), m_folders(std::move(searchFolders))
{}

void MtlReader::readLibrary(const std::string& reference)
{
    const std::wstring path = findReferencedFile(reference, m_folders);
    if (path.empty()) {
        logWarning("material library \"" + reference + "\" not found; the model is read without its materials");
        return;
    }
    std::string text, error;
    if (!readWholeFile(path, text, error)) {
        logWarning(error);
        return;
    }
    parse(text, utf8Path(path));
}

void MtlReader::parse(std::string_view text, const std::string& libraryName)
{
    LineScanner lines(text);
    std::string_view line;
    std::string current;
    while (lines.next(line)) {
        LineTokens tokens(line);
        std::string_view keyword;
        if (!tokens.next(keyword) || keyword.front() == '#')
            continue;
        if (keyword == "newmtl") {
            current = std::string(tokens.remainder());
            // emplace keeps an existing entry, so a repeated name retains its texture until
            // another map_Kd replaces it.
            m_materials.emplace(current, -1);
        } else if (keyword == "map_Kd" && !current.empty()) {
            const std::string file = mapFileName(tokens.remainder());
            if (file.empty()) {
                logWarning(libraryName + ": line " + std::to_string(lines.lineNumber())
                           + ": map_Kd without a file name");
                continue;
            }
            // The last map_Kd of a material wins, even when its image fails and stores -1.
            m_materials[current] = textureFor(file, libraryName);
        }
    }
}

int MtlReader::textureFor(const std::string& mapReference, const std::string& libraryName)
{
    const std::wstring path = findReferencedFile(mapReference, m_folders);
    if (path.empty()) {
        logWarning(libraryName + ": texture \"" + mapReference + "\" not found");
        return -1;
    }
    // Keyed by resolved path, so materials naming the same image share one texture. Failures are
    // not remembered and are tried again.
    const auto known = m_texturesByPath.find(path);
    if (known != m_texturesByPath.end())
        return known->second;
    Texture texture;
    std::string error;
    if (!loadTextureFile(path, texture, error)) {
        logWarning(error);
        return -1;
    }
    // Taken before the push, the old size is the new texture's index.
    const int index = int(m_model.textures.size());
    m_model.textures.push_back(std::move(texture));
    m_texturesByPath.emplace(path, index);
    return index;
}

int MtlReader::textureIndexOf(std::string_view material) const
{
    const auto found = m_materials.find(material);
    return found == m_materials.end() ? -1 : found->second;
}

bool MtlReader::knows(std::string_view material) const
{
    // Separates an unknown name from a known material without a texture, since both give index -1.
    return m_materials.find(material) != m_materials.end();
}

} // namespace Mavix::IO::Formats
