#pragma once
// What the verification listings' windows add to the report frame: the account box
// "Departamento" (nText4(3), catalogue CCDP in the company's account format), a frame "Mostrar"
// of checks, and the caption and default title each window shows.
#include "reports/frame/VentanaReporte.h"
#include "reports/verification/VerifComun.h"

#include <vector>

namespace kv::reports {

class VentanaVerificacion : public VentanaReporte {
    Q_OBJECT
public:
    using VentanaReporte::VentanaReporte;
    nText* nText4_3 = nullptr;
    std::vector<nCheck*> nCheck1;

    // The boxes of layout V most verification windows show, stxt(0) to stxt(10): the captions of
    // the labour-class and first-date boxes, with or without "Puesto :".
    static CajasReporte cajasV(const char* clase, const char* desde, bool puesto);
    // The boxes of the pre-payroll capture's listings: with "Docto :" (7) and "Concepto :" (11).
    enum { kDocto = 7, kConcepto = 11 };
    static CajasReporte cajasCaptura();

protected:
    // The account box at the options column.
    void cuentaDepartamento();
    // The checks "Mostrar" (nCheck1(0) ..), checked as given.
    void mostrar(const std::vector<std::pair<const char*, bool>>& casillas);
    // After terminar(): the window's caption and its title box's default.
    void titulos(const QString& caption, const QString& titulo);
    // The panel's values into a body's options, and the cleaned texts shown again after its run.
    void toma(verif::Seleccion& o) const;
    void devuelve(const verif::Seleccion& o);
};

} // namespace kv::reports
