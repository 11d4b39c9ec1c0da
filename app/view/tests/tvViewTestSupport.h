#pragma once
// What the 3D view's window tests share: a unit box written as a model file and opened into a document,
// and a pixel comparison with a tolerance.

#include "ILumoApi.h"
#include "hvpexLibrary.h"
#include "tvModelDocument.h"

#include "../../model/tests/tvQuietOpeningHost.h"
#include "../../model/tests/tvTestModelFile.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

struct OpenedBox {
    OpenedBox() {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("tvview_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        tvtest::Model m;
        m.parts = {{tvtest::UnitBox()}};
        const std::string path = (dir / "box.tv").string();
        tvtest::WriteFile(path, tvtest::Write(m));
        LumoInit(&api);
        doc = std::make_unique<tvModelDocument>(library, api);
        tvQuietOpeningHost host;
        opened = doc->OnOpenDocument(path, host);
        cadName = host.cadName;
        std::filesystem::remove_all(dir);
    }
    ILumoApi* api = nullptr;
    hvpexLibrary library;
    std::unique_ptr<tvModelDocument> doc;
    bool opened = false;
    std::string cadName; // the file's CAD system, as the opening handed it to the view's host
};

bool Is(QRgb p, int r, int g, int b, int tol = 3) {
    return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol && std::abs(qBlue(p) - b) <= tol;
}

} // namespace
