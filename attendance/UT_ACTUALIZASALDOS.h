#pragma once
// "Actualizar saldos de vacaciones": every granted, taken and cancelled value of one employee's
// ledger row for the year shown, balances recomputed as they are typed, saved as a whole row.
#include "attendance/SaldosVacaciones.h"

#include <QDialog>
#include <array>

class nButton;
class nFrame;
class nLabel;
class nText;

class UT_ACTUALIZASALDOS : public QDialog {
    Q_OBJECT
public:
    explicit UT_ACTUALIZASALDOS(QWidget* parent = nullptr);

    // Shows the dialog modally for the employee; cancelado tells whether it was cancelled.
    void Doit(long emp, bool& cancelado, bool quinquenios, bool anioActual);
    // Loads the row for the year (the vacation year, or the one before); a stored balance that
    // disagrees with its values is named in one message each.
    void cargar(long emp, bool quinquenios, bool anioActual);
    // The accept button: asks, saves the whole row and closes. False when not saved.
    bool aceptar();
    int anio() const { return m_anio; }

    struct Linea {
        nLabel* etiqueta = nullptr;
        nText* otorgado = nullptr;
        nText* disfrutado = nullptr;
        nText* cancelado = nullptr; // lines of the year before only
        nText* saldo = nullptr;
    };
    std::array<Linea, SaldosVacaciones::kCubetas> lineas{};
    nFrame* fraQuinquenios = nullptr;
    nButton* nButton1[2] = {}; // accept, cancel

private:
    SaldosVacaciones::Cubeta cubeta(int k) const;
    void validar(int k, nText* caja, QVariant& valor, bool& cancel);
    long m_emp = 0;
    int m_anio = 0;
    bool m_cancelado = false;
};
