#pragma once
// The in-place renumbering of one employee over the shorter list of tables; refused when the
// new number exists.
#include "maintenance/VentanaMantenimiento.h"

#include <array>

class nFrame;
class nText;
class QProgressBar;

class UT_TRASPASAE : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_TRASPASAE(QWidget* parent = nullptr);

    std::array<nText*, 2> ntext1{};
    std::array<nLabel*, 2> lblNombre{};
    QProgressBar* Pb = nullptr;

protected:
    bool Trabajo() override;
    bool cierraOtras() const override { return false; }
    bool repetible() const override { return true; }
};
