#pragma once
// The incapacities verifier without its window (REP_INCAPACIDADES): the incapacity certificates
// of [REGISTRO VACACIONES] in a period of capture or start dates, one line each under its
// employee, with counts per department, cost centre and payroll.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorIncapacidades {
public:
    enum FiltroFecha { FechaCaptura = 1, FechaInicio = 2 };

    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de captura de Incapacidades"); }
        QString usuarios; // "Usuarios": read by edition 751's outputs
        int filtroFecha = FechaCaptura;
        bool vacaciones = true, incapacidades = true; // "Mostrar"
    };

    // A click on "Vacaciones" (0) or "Incapacidades" (1): one stays checked; the title follows.
    static void marcaMostrar(Opciones& o, int n);
    // The date filter and "Usuarios" saved for the session user (REP_INCFG and his number); with
    // nothing saved the first filter, and "20-24" for users 20 to 24.
    static void leeOpciones(Opciones& o);
    static bool guardaOpciones(const Opciones& o);

    // Texts of the kind, sequel and control codes; "" for other codes.
    static QString tipo(int codigo);
    static QString secuela(int codigo);
    static QString control(int codigo);

    // False when nothing was printed (a refused selection, the dates the wrong way round,
    // "Vacaciones" alone, a failed read).
    bool imprimir(Opciones& o);
    int incapacidades() const { return m_incapacidades; }
    int empleados() const { return m_empleados; }

private:
    int m_incapacidades = 0, m_empleados = 0;
};

} // namespace kv::reports
