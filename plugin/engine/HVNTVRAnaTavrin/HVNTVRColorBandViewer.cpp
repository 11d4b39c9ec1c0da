/*
 * Draws the colour legend from the band's limits and area totals and the manager's colours. Each
 * display throws away the previous bag and fills a new one, and the destructor takes the last one
 * out of the viewer, so the viewer must outlive this object. The areas have to be in the band
 * before the legend is drawn. Texts and rectangles are added first and get manipulators; the
 * minimum and maximum markers follow without.
 */
#include "HVNTVRColorBandViewer.h"

#include <cstdio>
#include <string>

#include "HVNTVRColorBand.h"
#include "HVNTVRColorManager.h"
#include "cadMsgCatalog.h"
#include "cadViewer.h"

namespace {

const cadGraphicAttribute kYellow = {255, 255, 0, 255};

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

cad2DGP Text(float x, float y, std::string text, int anchor, cadGraphicAttribute attribute) {
    cad2DGP gp;
    gp.kind = cad2DGPKind::Text;
    gp.points = {x, y};
    gp.text = std::move(text);
    gp.anchor = anchor;
    gp.attribute = attribute;
    return gp;
}

cad2DGP Shape(cad2DGPKind kind, std::vector<float> points, cadGraphicAttribute attribute) {
    cad2DGP gp;
    gp.kind = kind;
    gp.points = std::move(points);
    gp.attribute = attribute;
    return gp;
}

} // namespace

HVNTVRColorBandViewer::~HVNTVRColorBandViewer() {
    RemoveBag();
}

void HVNTVRColorBandViewer::RemoveBag() {
    // The viewer has to let go of the bag before it is destroyed. The legend rep is a child of the
    // bag, so its pointer is cleared with it.
    if (m_bag && m_viewer) m_viewer->RemoveRep2D(m_bag.get());
    m_bag.reset();
    m_legendRep = nullptr;
}

HRESULT HVNTVRColorBandViewer::Display(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                                       double minimum, double maximum,
                                       HVNITVRAnaTavrin::Manipulators& manipulators, bool onImport) {
    RemoveBag();
    m_bag = std::make_unique<cad2DBagRep>();
    m_viewer->AddRep2D(m_bag.get());
    m_legendRep = m_bag->AddChild(std::make_unique<cad2DCustomRep>());
    cad2DCustomRep& rep = *m_legendRep;

    const int n = band->GetNumColorBands();
    // Ends up with n + 1 entries: each band's lower limit, then the last band's upper one. Bands
    // 0-1, 1-2 and 2-3 give 0, 1, 2, 3.
    std::vector<double> limits;
    for (int i = 0; i < n; ++i) {
        double low = 0, high = 0;
        band->GetRangeValues(i, low, high);
        limits.push_back(low);
        if (i == n - 1) limits.push_back(high);
    }
    // The packed imported colours are indexed from 0, the manager's own from 1, hence i + 1 in the
    // other branch.
    auto bandColor = [&](int i) {
        cadGraphicAttribute a{0, 0, 0, 255};
        if (onImport && i < manager->GetNumImportedIntervals()) {
            unsigned long c = 0;
            manager->GetBandColor(i, c);
            a.r = int(c & 0xff);
            a.g = int(c >> 8 & 0xff);
            a.b = int(c >> 16 & 0xff);
        } else {
            manager->GetBandColor(i + 1, a.r, a.g, a.b);
        }
        return a;
    };

    const double W = m_viewer->GetWidth(), H = m_viewer->GetHeight();
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    m_viewer->PixelToModel2D(7.0 / 8.0 * W, 3.0 / 4.0 * H, X0, Y0);
    m_viewer->PixelToModel2D(7.0 / 8.0 * W, 1.0 / 4.0 * H, X1, Y1);
    X1 += 30;
    const double w = X1 - X0;
    // Band 0 starts at Y1 and the last band ends at Y0. With Y0 = 100, Y1 = 500 and four bands, h
    // is 100 and band 0 spans 500 to 400.
    const double h = n > 0 ? (Y1 - Y0) / n : 0.0;
    const double xm = X0 + w / 2;
    const double total = band->GetTotalSurfaceArea();

    for (int i = 0; i < n; ++i) {
        // Avoids dividing by a vanishing total; an area of 25 out of 200 gives 12.50.
        const double share = total < 0.00001 ? 0.0 : band->GetBandTotal(i) * 100.0 / total;
        rep.AddGP(
            Text(float(X0 + w / 4), float(Y1 - i * h - h / 2), Format("%4.2f", share) + "%", 5, kYellow));
        const float top = float(Y1 - i * h), bottom = float(Y1 - (i + 1) * h);
        const float left = float(xm - 0.07 * w), right = float(xm + 0.07 * w);
        // Legend rectangles are opaque whatever the colour source says.
        cadGraphicAttribute fill = bandColor(i);
        fill.a = 255;
        rep.AddGP(Shape(cad2DGPKind::Polygon, {left, top, right, top, right, bottom, left, bottom}, fill));
    }
    // One label more than there are bands; the last limit borrows the last band's colour.
    for (int k = 0; k <= n && n > 0; ++k)
        rep.AddGP(Text(float(X1 - w / 4), float(Y1 - k * h - 1), Format("%.2f", limits[size_t(k)]), 3,
                       bandColor(k < n ? k : n - 1)));
    const std::string caption =
        cadMsgCatalog::BuildMessage("HVNTVRColorBandViewer", "usIntvlStr", "Intervals: ");
    rep.AddGP(Text(float(xm), float(Y0 - 20), caption + std::to_string(n), 1, kYellow));

    // Must run before the markers are added, since each piece present gets a manipulator with its
    // index: 3n + 2 of them, or 14 for four bands.
    for (int i = 0; i < static_cast<int>(rep.GetGPs().size()); ++i)
        manipulators.push_back(std::make_unique<cad2DManipulator>(owner, "ColorBandManipulator", &rep, i));

    const float x = float(xm), y0 = float(Y0), y1 = float(Y1);
    rep.AddGP(Shape(cad2DGPKind::Polyline,
                    {x, y0, x, y0 - 10, x + 4, y0 - 10, x + 6, y0 - 8, x + 6, y0 - 12, x + 4, y0 - 10},
                    kYellow));
    rep.AddGP(Text(float(X1 - w / 4), float(Y0 - 11), Format("%4.2f", maximum), 3, kYellow));
    // Mirrors the maximum's marker at the other end, where band 0 begins.
    rep.AddGP(Shape(cad2DGPKind::Polyline,
                    {x, y1, x, y1 + 10, x + 4, y1 + 10, x + 6, y1 + 12, x + 6, y1 + 8, x + 4, y1 + 10},
                    kYellow));
    rep.AddGP(Text(float(X1 - w / 4), float(Y1 + 9), Format("%4.2f", minimum), 3, kYellow));
    return S_OK;
}
