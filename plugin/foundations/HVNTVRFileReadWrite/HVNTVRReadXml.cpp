/*
 * Turns the annotation elements of an XML document into records, converting coordinates and
 * normals to numbers while thickness and units stay text. A missing attribute reads as an empty
 * string, which the number conversion turns into 0.
 */
#include "HVNTVRReadXml.h"

#include <charconv>
#include <cmath>

#include <pugixml.hpp>

namespace {

// A decimal number with a point, as the program writes them (padded with leading blanks); 0 when the
// text holds none.
double Number(const char* text) {
    while (*text == ' ')
        ++text;
    const char* end = text;
    while (*end)
        ++end;
    // from_chars ignores the locale but does not skip blanks, hence the loop above: "   3" gives
    // 3. Text after the number is ignored, and "inf" or "nan", which it accepts, become 0.
    double value = 0.0;
    auto r = std::from_chars(text, end, value);
    return r.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

} // namespace

unsigned char HVNTVRReadXml::ReadXmlFile(const std::string& path, std::vector<HVNTVRStructXml>& records) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return 0;
    for (pugi::xpath_node node : doc.select_nodes("//TVAnnotationDetails")) {
        const pugi::xml_node e = node.node();
        HVNTVRStructXml r;
        r.SetTitle(e.attribute("Title").as_string());
        r.SetCoordX(Number(e.attribute("CoordX").as_string()));
        r.SetCoordY(Number(e.attribute("CoordY").as_string()));
        r.SetCoordZ(Number(e.attribute("CoordZ").as_string()));
        r.SetNormX(Number(e.attribute("NormX").as_string()));
        r.SetNormY(Number(e.attribute("NormY").as_string()));
        r.SetNormZ(Number(e.attribute("NormZ").as_string()));
        r.SetThickness(e.attribute("Thickness").as_string());
        r.SetUnits(e.attribute("Units").as_string());
        r.SetComment(e.attribute("Comment").as_string());
        records.push_back(r);
    }
    return 1;
}
