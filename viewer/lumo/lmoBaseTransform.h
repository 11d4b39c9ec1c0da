#pragma once

#include "lmoBase.h"
#include "lmoTypes.h"

#include <array>
#include <memory>

// Optional modelling matrix of a hierarchy node: 16 doubles in OpenGL column order.
class lmoBaseTransform : public lmoBase {
public:
    lmoBaseTransform();
    explicit lmoBaseTransform(const double matrix[16]);
    lmoBaseTransform(const lmoBaseTransform& other);
    lmoBaseTransform& operator=(const lmoBaseTransform& other);
    ~lmoBaseTransform() override;

    // A matrix is copied in; null removes it.
    virtual EnumLumoError Set(const double* matrix);
    virtual EnumLumoError Get(double* matrix) const;
    // Pushes the modelview matrix and multiplies it by the stored one (when set).
    virtual EnumLumoError Apply();
    virtual EnumLumoError UnApply();

private:
    std::unique_ptr<std::array<double, 16>> m_matrix;
};
