/*
 * Checks path joining and extension replacement on wide strings with tables that mix slashes,
 * backslashes and drive letters. A last test wraps wide strings in QvmWString and collects them in
 * a list.
 */
#include <Mavix/Objects/FileUtil.h>
#include <Mavix/Objects/QvmString.h>

#include <gtest/gtest.h>

#include <string>

using namespace Mavix::Objects;

namespace {

struct PathCase {
    std::wstring first;
    std::wstring second;
    std::wstring expected;
};

TEST(FileUtilTest, CombineJoinsWithExactlyOneSeparator)
{
    const PathCase cases[] = {
        {L"/data/models", L"a.qvm", L"/data/models/a.qvm"},
        {L"/data/models/", L"a.qvm", L"/data/models/a.qvm"},
        {L"/data/models//", L"sub/a.qvm", L"/data/models/sub/a.qvm"},
        {L"C:\\data\\", L"a.qvm", L"C:\\data/a.qvm"},
        {L"/", L"a.qvm", L"/a.qvm"},
        {L"relative", L"a.qvm", L"relative/a.qvm"},
        {L"", L"a.qvm", L"a.qvm"},
        {L"/data", L"/abs/a.qvm", L"/abs/a.qvm"}, // an absolute name wins
        {L"/data", L"C:/abs/a.qvm", L"C:/abs/a.qvm"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(FileUtil::Combine(c.first, c.second), c.expected);
}

TEST(FileUtilTest, ReplaceExtensionReplacesOrAppends)
{
    // The part after the last dot of the file name is replaced, so model.tar.gz becomes
    // model.tar.zip. A leading dot, as in .hidden, belongs to the name, and the extension is
    // appended. An empty extension takes the dot away as well.
    const PathCase cases[] = {
        {L"/a/model.obj", L"stl", L"/a/model.stl"},
        {L"/a/model.obj", L".stl", L"/a/model.stl"},
        {L"/a/model.tar.gz", L"zip", L"/a/model.tar.zip"},
        {L"/a/model", L"png", L"/a/model.png"},
        {L"/a.dir/model", L"png", L"/a.dir/model.png"}, // a dot in a folder is no extension
        {L"C:\\a.dir\\model", L"png", L"C:\\a.dir\\model.png"},
        {L"/a/.hidden", L"txt", L"/a/.hidden.txt"},
        {L"/a/model.", L"png", L"/a/model.png"},
        {L"/a/model.obj", L"", L"/a/model"},
        {L"model.obj", L"ply", L"model.ply"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(FileUtil::ReplaceExtension(c.first, c.second), c.expected) << std::wstring(c.first);
}

TEST(QvmStringTest, WrapsWideStringsAndLists)
{
    const std::wstring text = L"model";
    const QvmWString wrapped = text;
    EXPECT_STREQ(wrapped.c_str(), L"model");
    QvmWStringList list;
    list.append(wrapped);
    list.append(QvmWString(L"second"));
    // ASSERT keeps list[1] from being read if an append was lost.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], L"second");
}

} // namespace
