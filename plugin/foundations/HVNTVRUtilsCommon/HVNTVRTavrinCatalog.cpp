#include "HVNTVRTavrinCatalog.h"

#include <string_view>

#include "cadFeatureCatalog.h"

namespace HVNTVRCatalog {

static_assert(std::string_view(At(2)).size() + std::string_view(At(3)).size() ==
                  std::string_view(kFileName).size(),
              "the file name is positions 2 and 3");

void Define() {
    static const bool defined = [] {
        using K = cadSpecAttrKind;
        cadFeatureCatalog& c = cadFeatureCatalog::Define(std::string(At(2)) + At(3), At(4));
        c.AddType({At(6), At(7), "", {}});
        c.AddType({At(9), At(10), At(7), {{At(13), K::Spec, true}}});
        c.AddType({At(11),
                   At(12),
                   At(7),
                   {{At(14), K::Spec, true},
                    {At(15), K::Spec, true},
                    {At(16), K::Spec, true},
                    {At(17), K::String},
                    {At(18), K::Double},
                    {At(19), K::Double},
                    {At(20), K::Double},
                    {At(21), K::Integer},
                    {At(22), K::Boolean}}});
        c.AddType({At(32),
                   At(33),
                   At(7),
                   {{At(23), K::Spec},
                    {At(24), K::Spec},
                    {At(34), K::String},
                    {At(35), K::String},
                    {At(36), K::Boolean},
                    {At(37), K::Double}}});
        // The band is data of its checker, not a tree node: a plain feature with none of the base behaviours.
        c.AddType({At(25),
                   At(26),
                   "",
                   {{At(27), K::Boolean},
                    {At(28), K::Boolean},
                    {At(29), K::Double},
                    {At(30), K::Double},
                    {At(31), K::Integer}}});
        // Declared for the catalog; no code of the system makes them.
        c.AddType({At(38), At(39), At(7), {{At(40), K::String}}});
        c.AddType({At(41), At(42), At(7), {{At(43), K::Spec}}});
        c.AddType({At(44),
                   At(45),
                   At(7),
                   {{At(46), K::Spec},
                    {At(47), K::Integer},
                    {At(48), K::Double},
                    {At(49), K::Double},
                    {At(50), K::Spec, true}}});
        c.AddType({At(51),
                   At(52),
                   At(7),
                   {{At(53), K::Integer, true},
                    {At(54), K::Double},
                    {At(55), K::Double},
                    {At(56), K::Integer},
                    {At(57), K::Integer},
                    {At(58), K::String}}});
        return true;
    }();
    (void)defined;
}

// The catalog is there as soon as the library is loaded, as the platform's catalog file would be.
[[maybe_unused]] static const bool s_defined = (Define(), true);

} // namespace HVNTVRCatalog
