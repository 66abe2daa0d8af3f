/*
 * Feeds OBJ text to the parser and to the file loader and checks the geometry, the fatal error or
 * the printed output that comes back. Most cases append face lines to one shared square, parse the
 * result under the fixed name test.obj and compare it with a table row; the accepted rows pass
 * through two test bodies, the rejected rows through one. The last part writes real files into a
 * temporary directory and goes through loadObjModel, which is expected to give the same geometry
 * and messages, print a load line on each call, and also refuse files that end inside a line or
 * hold no triangles.
 */
#include "assets/ObjLoader.h"
#include "FatalErrorExpectations.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A unit square in z = 0 whose texture coordinate k equals the (x, y) of position k.
const std::string kSquare =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\n";

// The name given here appears only in error messages; the rejected cases expect it in their
// prefix, so the two have to change together.
GeometryData parse(const std::string& text) {
    std::istringstream stream(text);
    return parseObjModel(stream, "test.obj");
}

// Compares element by element with exact equality, so the order of vertices and indices counts as
// well as the shape they describe.
void expectSameGeometry(const GeometryData& actual, const GeometryData& expected) {
    EXPECT_EQ(actual.positions, expected.positions);
    EXPECT_EQ(actual.normals, expected.normals);
    EXPECT_EQ(actual.texCoords, expected.texCoords);
    EXPECT_EQ(actual.indices, expected.indices);
}

// ---------------------------------------------------------------------------------------------
// Accepted models: how many distinct vertices and indices they give, and the invariants that
// the upload and the physics cooking rely on.
// ---------------------------------------------------------------------------------------------

struct CountCase {
    const char* name;
    std::string text;
    // Vertices left after corners with equal position, normal and texture coordinate are merged,
    // not the number of v lines.
    size_t vertices;
    // Three per triangle after triangulation: a quad gives 6, a pentagon 9.
    size_t indices;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.name; }

class AcceptedModel : public testing::TestWithParam<CountCase> {};

TEST_P(AcceptedModel, GivesDistinctVerticesAndAConsistentTriangleList) {
    const GeometryData geometry = parse(GetParam().text);
    EXPECT_EQ(geometry.positions.size(), GetParam().vertices);
    EXPECT_EQ(geometry.indices.size(), GetParam().indices);
    // One index addresses all three lists at once, so they must be equally long. These two checks
    // abort the test, because the other list sizes mean nothing once this fails.
    ASSERT_EQ(geometry.normals.size(), geometry.positions.size());
    ASSERT_EQ(geometry.texCoords.size(), geometry.positions.size());
    // Collects each index once. Since all of them are below the vertex count, a set as large as
    // that count proves that no stored vertex is left without a triangle.
    std::set<uint32_t> used;
    for (uint32_t index : geometry.indices) {
        ASSERT_LT(index, geometry.positions.size());
        used.insert(index);
    }
    EXPECT_EQ(used.size(), geometry.positions.size()) << "every stored vertex is used";
}

TEST_P(AcceptedModel, EveryCornerKeepsItsOwnTextureCoordinateFlipped) {
    // In these files texture coordinate k belongs to position k, so a stored vertex whose
    // coordinate is not (x, 1 - y) was assembled from the wrong indices.
    const GeometryData geometry = parse(GetParam().text);
    // Exact comparison works because the files use only 0, 0.5 and 1, which floats hold exactly.
    // Position (1, 0) has texture coordinate (1, 0) in the file and must be stored with (1, 1).
    // The model without faces runs this loop zero times and passes.
    for (size_t i = 0; i < geometry.positions.size(); ++i) {
        EXPECT_EQ(geometry.texCoords[i], glm::vec2(geometry.positions[i].x, 1.0f - geometry.positions[i].y))
            << "vertex " << i;
    }
}

// Merging goes by value, not by index. With a second normal, corners 1 and 3 are stored once per
// normal, which makes 3 + 3 = 6 vertices; with -0 in that normal the values compare equal although
// their bits differ, so it stays at 4. Likewise 5/5/2 repeats the values of 1/1/1 and adds
// nothing. The name of a row becomes part of the test name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ObjLoader, AcceptedModel,
    testing::Values(
        CountCase{"QuadWithOneNormalIsTwoTrianglesOverFourCorners", kSquare + "f 1/1/1 2/2/1 3/3/1 4/4/1\n", 4, 6},
        CountCase{"CornersWithEqualAttributesAreShared", kSquare + "f 1/1/1 2/2/1 3/3/1\nf 3/3/1 4/4/1 1/1/1\n", 4,
                  6},
        CountCase{"SamePositionWithAnotherNormalIsAnotherVertex",
                  kSquare + "vn 0 0 -1\nf 1/1/1 2/2/1 3/3/1\nf 3/3/2 4/4/2 1/1/2\n", 6, 6},
        CountCase{"PositiveAndNegativeZeroNormalsAreOneVertex",
                  kSquare + "vn -0 -0 1\nf 1/1/1 2/2/1 3/3/1\nf 3/3/2 4/4/2 1/1/2\n", 4, 6},
        CountCase{"RepeatedAttributeLinesWithEqualValuesAreShared",
                  kSquare + "v 0 0 0\nvt 0 0\nvn 0 0 1\nf 5/5/2 2/2/1 3/3/1\nf 3/3/1 4/4/1 1/1/1\n", 4, 6},
        CountCase{"PentagonIsTriangulated",
                  "v 0 0 0\nv 1 0 0\nv 1 0.5 0\nv 0.5 1 0\nv 0 0.5 0\n"
                  "vt 0 0\nvt 1 0\nvt 1 0.5\nvt 0.5 1\nvt 0 0.5\nvn 0 0 1\n"
                  "f 1/1/1 2/2/1 3/3/1 4/4/1 5/5/1\n",
                  5, 9},
        CountCase{"ShapesShareOneIndexListAndTheirCommonCorners",
                  kSquare + "o first\nf 1/1/1 2/2/1 3/3/1\ng second\nf 3/3/1 4/4/1 1/1/1\n", 4, 6},
        CountCase{"CommentsGroupsAndUnknownMaterialsAreIgnored",
                  "# made by hand\nmtllib none.mtl\n" + kSquare + "usemtl missing\ns 1\nf 1/1/1 2/2/1 3/3/1\n", 3, 3},
        CountCase{"ModelWithoutFacesIsEmpty", kSquare, 0, 0}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The coordinate 0.25 is off centre on purpose: flipping the first component too would give 0.75,
// while the correct result for (0.25, 0) is (0.25, 1).
TEST(ObjLoader, FlipsTheSecondTextureCoordinate) {
    const GeometryData geometry = parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    // Stops the test before the element access below if nothing was parsed.
    ASSERT_FALSE(geometry.texCoords.empty());
    EXPECT_EQ(geometry.texCoords[0], glm::vec2(0.25f, 1.0f));
}

TEST(ObjLoader, QuadKeepsItsCornersAndNormal) {
    const GeometryData geometry = parse(kSquare + "f 1/1/1 2/2/1 3/3/1 4/4/1\n");
    const std::vector<glm::vec3> corners{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const glm::vec3& corner : corners) {
        // A count of exactly one catches a lost corner (0) as well as an unmerged duplicate (2),
        // and leaves the vertex order free.
        EXPECT_EQ(std::count(geometry.positions.begin(), geometry.positions.end(), corner), 1);
    }
    for (const glm::vec3& normal : geometry.normals) {
        EXPECT_EQ(normal, glm::vec3(0, 0, 1));
    }
}

// Negative indices count back from the latest line of their own kind: with four positions -4 means
// position 1, and with a single normal -1 means normal 1.
TEST(ObjLoader, RelativeIndicesGiveTheSameModelAsAbsoluteOnes) {
    expectSameGeometry(parse(kSquare + "f -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1\n"),
                       parse(kSquare + "f 1/1/1 2/2/1 3/3/1 4/4/1\n"));
}

// The load line belongs to loadObjModel; parsing from a stream has to stay silent.
TEST(ObjLoader, ParsingTextPrintsNothing) {
    EXPECT_EQ(captureStdout([] { parse(kSquare + "f 1/1/1 2/2/1 3/3/1\n"); }), "");
}

// ---------------------------------------------------------------------------------------------
// Rejected models: a fatal report that names the file and the fault, never a read past a list.
// ---------------------------------------------------------------------------------------------

struct RejectedCase {
    const char* name;
    std::string text;
    std::string fault;  // the message after "OBJ file 'test.obj': "
};

std::ostream& operator<<(std::ostream& out, const RejectedCase& c) { return out << c.name; }

class RejectedModel : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedModel, IsAFatalErrorNamingFileAndFault) {
    // GetParam is a static member, which is why the lambda can call it without capturing anything.
    // The null pointer says that the printed output is not wanted here.
    EXPECT_TRUE(reportsFatalError([] { parse(GetParam().text); }, "OBJ file 'test.obj': " + GetParam().fault, nullptr,
                                  "ObjLoader"));
}

// Triangles are counted from 1 within their shape, and a shape without a name is given as #1. A
// relative index may also miss: -5 with four positions lands one before the first. The row with
// positions only lacks both other indices and expects the texture coordinate to be named, so that
// check has to come before the one for normals.
INSTANTIATE_TEST_SUITE_P(
    ObjLoader, RejectedModel,
    testing::Values(
        RejectedCase{"PositionPastTheEnd", kSquare + "f 1/1/1 2/2/1 5/3/1\n",
                     "triangle 1 of shape #1 refers to a position that the file does not define (it defines 4)"},
        RejectedCase{"RelativePositionBeforeTheStart", kSquare + "f -5/1/1 1/1/1 2/2/1\n",
                     "triangle 1 of shape #1 refers to a position that the file does not define (it defines 4)"},
        RejectedCase{"TextureCoordinatePastTheEnd", kSquare + "f 1/9/1 2/2/1 3/3/1\n",
                     "triangle 1 of shape #1 refers to a texture coordinate that the file does not define (it "
                     "defines 4)"},
        RejectedCase{"NormalPastTheEndInAQuad", kSquare + "f 1/1/1 2/2/2 3/3/1 4/4/1\n",
                     "triangle 1 of shape #1 refers to a normal that the file does not define (it defines 1)"},
        RejectedCase{"NormalInAFileWithoutNormals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1/1 2/1/1 3/1/1\n",
                     "triangle 1 of shape #1 refers to a normal that the file does not define (it defines 0)"},
        RejectedCase{"MissingNormal", kSquare + "f 1/1 2/2 3/3\n",
                     "triangle 1 of shape #1 has a corner without a normal index"},
        RejectedCase{"MissingTextureCoordinate", kSquare + "f 1//1 2//1 3//1\n",
                     "triangle 1 of shape #1 has a corner without a texture-coordinate index"},
        RejectedCase{"PositionsOnly", kSquare + "f 1 2 3\n",
                     "triangle 1 of shape #1 has a corner without a texture-coordinate index"},
        RejectedCase{"FaultInALaterTriangleOfANamedShape",
                     kSquare + "o hull\nf 1/1/1 2/2/1 3/3/1\nf 3/3/1 4/4/1 1/1\n",
                     "triangle 2 of shape 'hull' has a corner without a normal index"},
        // The library drops such a quad with a warning instead of passing its indices on.
        RejectedCase{"QuadWithAPositionPastTheEnd", kSquare + "f 1/1/1 2/2/1 3/3/1 9/4/1\n",
                     "a four-cornered face refers to a position that the file does not define"}),
    [](const testing::TestParamInfo<RejectedCase>& info) { return std::string(info.param.name); });

/// The message of the fatal error `call` raises, after checking that it was reported as one.
std::string fatalMessage(const std::function<void()>& call, std::string* output = nullptr) {
    // Stays empty unless a runtime_error arrives, which is how a call without a fatal error is
    // noticed below.
    std::string message;
    try {
        // First run, only to learn the message; the capture keeps its output off the test log. Any
        // other exception type passes through and fails the test.
        captureStdout(call);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    EXPECT_FALSE(message.empty()) << "no fatal error";
    // Runs the call a second time with the learned message, so the call must be repeatable. A
    // non-null output receives what this second run printed.
    EXPECT_TRUE(reportsFatalError(call, message, output, "ObjLoader"));
    return message;
}

TEST(ObjLoader, TextTheLibraryRejectsIsReportedWithFileNameAndReason) {
    // Index 0 does not exist in OBJ; the library fails the whole file and names the line.
    const std::string message = fatalMessage([] { parse(kSquare + "f 0/1/1 2/2/1 3/3/1\n"); });
    // rfind with start position 0 can match only at the beginning, which makes it a starts-with
    // test.
    EXPECT_EQ(message.rfind("OBJ file 'test.obj': ", 0), 0u) << message;
    EXPECT_NE(message.find("line 10"), std::string::npos) << message;
    // The report must stay on one line, whatever line breaks the library's own text contains.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// ---------------------------------------------------------------------------------------------
// Loading from a file.
// ---------------------------------------------------------------------------------------------

TEST(ObjLoader, LoadingAFilePrintsOneLineEachTimeAndConvertsLikeText) {
    TempDir dir;
    const std::string text = kSquare + "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
    const std::string path = dir.write("models/quad.obj", text);
    GeometryData first;
    GeometryData second;
    // Both loads share one capture, so a second load that skipped its line would show up in the
    // comparison.
    const std::string output = captureStdout([&] {
        first = loadObjModel(path);
        second = loadObjModel(path);
    });
    const std::string line = "TINYOBJ: Loading model from " + path + "\n";
    EXPECT_EQ(output, line + line);
    // The file must convert exactly as the same text does from a stream.
    expectSameGeometry(first, parse(text));
    expectSameGeometry(second, first);
}

TEST(ObjLoader, MissingFileIsReportedAfterTheLoadLine) {
    TempDir dir;
    // The path is only put together, never written, so there is nothing to open.
    const std::string path = (dir.path / "missing.obj").string();
    std::string output;
    const std::string message = fatalMessage([&] { loadObjModel(path); }, &output);
    EXPECT_EQ(message.rfind("OBJ file '" + path + "': ", 0), 0u) << message;
    // Pins the order: the load line comes out before the attempt fails, and the error line follows
    // it directly.
    EXPECT_EQ(output.rfind("TINYOBJ: Loading model from " + path + "\nERROR: OBJ file '", 0), 0u) << output;
}

TEST(ObjLoader, BrokenFileIsReportedWithItsPath) {
    TempDir dir;
    const std::string path = dir.write("broken.obj", kSquare + "f 1/1 2/2 3/3\n");
    std::string output;
    // Same fault text as for parsed text, with the full path in place of test.obj.
    EXPECT_TRUE(reportsFatalError([&] { loadObjModel(path); },
                                  "OBJ file '" + path + "': triangle 1 of shape #1 has a corner without a normal index",
                                  &output, "ObjLoader"));
    EXPECT_EQ(output.rfind("TINYOBJ: Loading model from " + path + "\n", 0), 0u) << output;
}

struct CutCase {
    const char* name;
    std::string text;
    // The message after the quoted path.
    std::string fault;
};

class BrokenModelFile : public testing::TestWithParam<CutCase> {};

// Text parsing accepts these; a model file the game loads may not be any of them.
TEST_P(BrokenModelFile, IsReportedWithItsPath) {
    const CutCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("models/cut.obj", c.text);
    EXPECT_TRUE(reportsFatalError([&] { loadObjModel(path); }, "OBJ file '" + path + "': " + c.fault, nullptr,
                                  "ObjLoader"));
}

// The first row's last corner, 4/4, also lacks a normal, and the second row also has no faces, yet
// both expect the cut to be reported; the check of the line end therefore has to win over the
// others. An empty file has no line that could be cut, so it counts as one without triangles.
INSTANTIATE_TEST_SUITE_P(
    ObjLoader, BrokenModelFile,
    testing::Values(CutCase{"CutInsideTheLastFace", kSquare + "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4",
                            "ends inside a line, so the file is cut off"},
                    CutCase{"CutBeforeTheFaces", kSquare + "vn 0 0", "ends inside a line, so the file is cut off"},
                    CutCase{"NoFacesAtAll", kSquare, "defines no triangles"},
                    CutCase{"Empty", "", "defines no triangles"}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A second line break at the end leaves an empty last line, which must not be taken for a cut one;
// the single triangle gives three indices.
TEST(ObjLoader, AFileEndingWithABlankLineIsWhole) {
    TempDir dir;
    const std::string path = dir.write("models/whole.obj", kSquare + "f 1/1/1 2/2/1 3/3/1\n\n");
    EXPECT_EQ(loadObjModel(path).indices.size(), 3u);
}

}  // namespace
