// The light, wind and movie documents: member order, optional members and the failures the loaders rely on.
#include <functional>

#include "LightWindFormat.h"
#include "MovieFormat.h"
#include "XmlTestUtil.h"

namespace {

// One row of a table. xml is a bare pointer, so text built in a std::string has to outlive the
// RunCases call that reads it. check may be left null, and it also runs when loads is false,
// because what a failed read leaves in the record matters too.
template <class T>
struct FormatCase {
    const char* what;
    const char* xml;
    bool loads;
    std::function<void(const T&)> check;
};

// Runs each row on a new T, so a value that the document does not set shows the record's own
// default and nothing leaks from the row before. Callers name T themselves, as it cannot be
// deduced from a braced list.
template <class T>
void RunCases(const std::vector<FormatCase<T>>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        T record;
        // EXPECT rather than ASSERT lets the check below still run after a wrong result. The read
        // fills the record here, so this line must come before the check.
        EXPECT_EQ(ReadRecordText(c.xml, &record), c.loads);
        // A null check becomes an empty std::function, and calling that would throw. The "density
        // missing" wind case depends on this test.
        if (c.check) c.check(record);
    }
}

TEST(LightFormat, MembersInOrderAndTheMissingOnes)
{
    RunCases<TLightDesc>({
        {"every member",
         "<Light><Sprite>spt_flash</Sprite><Ability>0</Ability><Receiver>3</Receiver>"
         "<MaxLightDensity>255</MaxLightDensity><TimeFrequency>2.5</TimeFrequency><Emission>4</Emission>"
         "<Param1>5</Param1><Param2>10.5</Param2></Light>",
         true,
         [](const TLightDesc& d) {
             EXPECT_EQ(d.Sprite, "spt_flash");
             EXPECT_EQ(d.Ability, 0);
             EXPECT_EQ(d.Receiver, 3);
             EXPECT_EQ(d.MaxLightDensity, 255);
             EXPECT_FLOAT_EQ(d.TimeFrequency, 2.5f);
             EXPECT_EQ(d.Emission, 4);
             // The two Param members are kept as text, so "5" and "10.5" are compared as strings,
             // digit for digit, and no number conversion takes part.
             EXPECT_EQ(d.Param1, "5");
             EXPECT_EQ(d.Param2, "10.5");
         }},
        {"TimeFrequency missing before Emission reads as 0",
         "<Light><Sprite>s</Sprite><Ability>0</Ability><Receiver>0</Receiver><MaxLightDensity>9</MaxLightDensity>"
         "<Emission>2</Emission><Param1>1</Param1><Param2>2</Param2></Light>",
         true, [](const TLightDesc& d) {
             // The absent member stands before Emission, which is present, so reading passes over
             // it, sets it to zero and goes on to read Emission as 2.
             EXPECT_EQ(d.TimeFrequency, 0.0f);
             EXPECT_EQ(d.Emission, 2);
         }},
        {"Receiver missing fails, the members before it read, the rest at their defaults",
         "<Light><Sprite>s</Sprite><Ability>0</Ability><MaxLightDensity>9</MaxLightDensity>"
         "<Emission>2</Emission><Param1>1</Param1><Param2>2</Param2></Light>",
         false,
         [](const TLightDesc& d) {
             EXPECT_EQ(d.Sprite, "s");
             EXPECT_EQ(d.Ability, 0);
             // The document says 9 here, but reading stops at the missing Receiver and never gets
             // that far. The 1 is the record's default, as is the 1 in Emission, where the
             // document says 2.
             EXPECT_EQ(d.MaxLightDensity, 1);
             EXPECT_EQ(d.Emission, 1);
             EXPECT_EQ(d.Param1, "");
         }},
    });
}

TEST(LightFormat, TheListOfLights)
{
    RunCases<TLightManagerDesc>({
        {"two lights",
         "<LightsManager><Resources>r.res</Resources><Lights size=\"2\">"
         "<Light><name>a</name><path>a.xml</path></Light><Light><name>b</name><path>b.xml</path></Light>"
         "</Lights></LightsManager>",
         true,
         [](const TLightManagerDesc& d) {
             EXPECT_EQ(d.Resources, "r.res");
             // ASSERT leaves only this lambda, which is enough to keep the index 1 below from
             // reaching past a short list.
             ASSERT_EQ(d.Lights.size(), 2u);
             EXPECT_EQ(d.Lights[1].name, "b");
             EXPECT_EQ(d.Lights[1].path, "b.xml");
         }},
        {"an entry without path fails the list", "<LightsManager><Resources>r</Resources><Lights><Light>"
         "<name>a</name></Light></Lights></LightsManager>", false,
         [](const TLightManagerDesc& d) { EXPECT_TRUE(d.Lights.empty()); }},
    });
}

// Leaves the Wind element open, so each case that starts with it must add the closing tag. The two
// items use the tag action.
constexpr const char* kWindHead = "<Wind><Sprites size=\"2\"><action>a.png</action><action>b.png</action></Sprites>";

TEST(WindFormat, MembersInOrderAndTheMissingOnes)
{
    const std::string head = kWindHead;
    // These strings must live until RunCases returns, since the table holds only their c_str()
    // pointers, and the table picks them by index, so keep the order. The first has every member,
    // the second stops after gravity, the third leaves out nostandart, the fourth coeff_speed, and
    // the fifth both density and coeff_speed.
    const std::string cases[] = {
        head + "<density>3</density><coeff_speed>4</coeff_speed><gravity><x>1</x><y>2</y></gravity>"
               "<nostandart>1</nostandart><rect><left>10</left><top>20</top><right>30</right><bottom>40</bottom>"
               "</rect><max_alpha>200</max_alpha></Wind>",
        head + "<density>3</density><coeff_speed>4</coeff_speed><gravity><x>1</x><y>2</y></gravity></Wind>",
        head + "<density>3</density><coeff_speed>4</coeff_speed><gravity><x>1</x><y>2</y></gravity>"
               "<rect><left>1</left><top>2</top><right>3</right><bottom>4</bottom></rect></Wind>",
        head + "<density>3</density><gravity><x>1</x><y>2</y></gravity></Wind>",
        head + "<gravity><x>1</x><y>2</y></gravity></Wind>",
    };
    RunCases<TWindStruct>({
        {"every member", cases[0].c_str(), true,
         [](const TWindStruct& w) {
             EXPECT_EQ(w.Sprites, (std::vector<std::string>{"a.png", "b.png"}));
             EXPECT_EQ(w.density, 3);
             EXPECT_FLOAT_EQ(w.coeff_speed, 4.0f);
             EXPECT_EQ(w.gravity, hgeVector(1, 2));
             EXPECT_TRUE(w.nostandart);
             // The extra parentheses keep the commas inside the braces from being taken as
             // separators between macro arguments.
             EXPECT_EQ(w.rect, (TRECT{10, 20, 30, 40}));
             EXPECT_FLOAT_EQ(w.max_alpha, 200.0f);
         }},
        {"ending after gravity keeps the defaults", cases[1].c_str(), true,
         [](const TWindStruct& w) {
             EXPECT_FALSE(w.nostandart);
             EXPECT_EQ(w.rect, TRECT{});
             // Nothing follows gravity in this document, so the absent members after it are not
             // reset and max_alpha stays at its default 255 instead of dropping to 0.
             EXPECT_FLOAT_EQ(w.max_alpha, 255.0f);
         }},
        {"rect right after gravity", cases[2].c_str(), true,
         [](const TWindStruct& w) {
             EXPECT_FALSE(w.nostandart);
             EXPECT_EQ(w.rect, (TRECT{1, 2, 3, 4}));
             // Here rect is the last element. The nostandart before it is passed over and ends up
             // false, while max_alpha after it keeps 255.
             EXPECT_FLOAT_EQ(w.max_alpha, 255.0f);
         }},
        {"gravity right after density empties coeff_speed", cases[3].c_str(), true,
         [](const TWindStruct& w) { EXPECT_EQ(w.coeff_speed, 0.0f); }},
        {"density missing fails", cases[4].c_str(), false, nullptr},
    });
}

// Ends just before the place of hot_spot, and kLayerTimes begins just after it, so a case can put
// that element between the two or leave it out.
constexpr const char* kLayerHead =
    "<resource>pic.png</resource><create_position><x>10</x><y>20</y></create_position>";
constexpr const char* kLayerTimes =
    "<enable_time>1</enable_time><life_time>2</life_time><alpha_enable_coeff>50</alpha_enable_coeff>"
    "<alpha_disable_coeff>60</alpha_disable_coeff><max_alpha>200</max_alpha>";

// Wraps the text of a single layer: the size attribute is fixed at 1, so a case with more layers
// would need its own wrapper.
std::string Movie(const std::string& layers)
{
    return "<Scene><life_time>5</life_time><Layers size=\"1\">" + layers + "</Layers></Scene>";
}

TEST(MovieFormat, LayersAndTheirActions)
{
    const std::string head = kLayerHead, times = kLayerTimes;
    // The first document has a layer with three actions, the second drops the whole action list,
    // and the third also drops hot_spot, which makes the read fail.
    const std::string cases[] = {
        Movie("<Layer>" + head + "<hot_spot>1</hot_spot>" + times +
              "<affine_behavior size=\"3\">"
              "<action><on_time>0.5</on_time><type>move</type><coeff>1</coeff>"
              "<move_position><x>100</x><y>50</y></move_position><rotation>1</rotation><scale>2</scale></action>"
              "<other><on_time>1</on_time><type>rotate</type><coeff>3</coeff>"
              "<move_position><x>7</x><y>8</y></move_position><rotation>1.5</rotation></other>"
              "<action><on_time>2</on_time><type>scale</type><coeff>4</coeff></action>"
              "</affine_behavior></Layer>"),
        Movie("<Layer>" + head + "<hot_spot>0</hot_spot>" + times + "</Layer>"),
        Movie("<Layer>" + head + times + "</Layer>"),
    };
    RunCases<TVarnelMovie>({
        {"a layer with three actions", cases[0].c_str(), true,
         [](const TVarnelMovie& m) {
             EXPECT_FLOAT_EQ(m.life_time, 5.0f);
             // Must stop the check on a wrong count, because the next line binds a reference to
             // the first layer.
             ASSERT_EQ(m.Layers.size(), 1u);
             const TLayerMovie& l = m.Layers[0];
             EXPECT_EQ(l.resource, "pic.png");
             EXPECT_EQ(l.create_position, hgeVector(10, 20));
             EXPECT_TRUE(l.hot_spot);
             EXPECT_FLOAT_EQ(l.enable_time, 1.0f);
             EXPECT_FLOAT_EQ(l.life_time, 2.0f);
             EXPECT_FLOAT_EQ(l.alpha_enable_coeff, 50.0f);
             EXPECT_FLOAT_EQ(l.alpha_disable_coeff, 60.0f);
             EXPECT_FLOAT_EQ(l.max_alpha, 200.0f);
             ASSERT_EQ(l.affine_behavior.size(), 3u);
             EXPECT_EQ(l.affine_behavior[0].move_position, hgeVector(100, 50));
             // An item of another element name is an action too; its target position is read and kept.
             EXPECT_EQ(l.affine_behavior[1].type, "rotate");
             EXPECT_EQ(l.affine_behavior[1].move_position, hgeVector(7, 8));
             EXPECT_FLOAT_EQ(l.affine_behavior[1].rotation, 1.5f);
             // A scale action without "scale" aims at 0.
             EXPECT_EQ(l.affine_behavior[2].type, "scale");
             EXPECT_EQ(l.affine_behavior[2].scale, 0.0f);
         }},
        {"no action list", cases[1].c_str(), true,
         [](const TVarnelMovie& m) {
             ASSERT_EQ(m.Layers.size(), 1u);
             // The action list is the last part of a layer, so a layer that ends at max_alpha is
             // complete and its list is simply empty.
             EXPECT_TRUE(m.Layers[0].affine_behavior.empty());
         }},
        {"a layer without hot_spot fails the movie", cases[2].c_str(), false,
         [](const TVarnelMovie& m) { EXPECT_TRUE(m.Layers.empty()); }},
    });
}

TEST(MovieFormat, TheMovieList)
{
    // Both entries of the first case name the same Dir, which shows that duplicates are kept as
    // separate entries. In the second case the first entry is complete, yet the list ends up empty
    // because the entry after it fails.
    RunCases<TMovieDescStr>({
        {"two entries", "<Movies><Movies_array size=\"2\"><Movie><Name>a</Name><Dir>a.xml</Dir></Movie>"
                        "<Movie><Name>b</Name><Dir>a.xml</Dir></Movie></Movies_array></Movies>",
         true,
         [](const TMovieDescStr& l) {
             ASSERT_EQ(l.Movies_array.size(), 2u);
             EXPECT_EQ(l.Movies_array[1].Name, "b");
             EXPECT_EQ(l.Movies_array[1].Dir, "a.xml");
         }},
        {"an entry without Dir fails the list",
         "<Movies><Movies_array><Movie><Name>a</Name><Dir>a.xml</Dir></Movie><Movie><Name>b</Name></Movie>"
         "</Movies_array></Movies>",
         false, [](const TMovieDescStr& l) { EXPECT_TRUE(l.Movies_array.empty()); }},
    });
}

}  // namespace
