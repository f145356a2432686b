#pragma once
// The incapacities verifier without its window (REP_INCAPACIDADES): the incapacity certificates
// of [REGISTRO VACACIONES] in a period of capture or start dates, one line each under its
// employee, with counts per department, cost centre and payroll.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>
#include <functional>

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

    // Edition 751: the listing with the certificate's letter reference, and optionally a Word
    // document filled from a template of the data folder.
    enum Word { SinWord, Relacion, Oficio };
    struct Opciones751 : Opciones {
        Word word = SinWord;
        QString documento;     // the chosen .docx (the template is copied onto it)
        QDate fechaOficio;     // the official letter's date and text
        QString textoOficio;
    };
    // The employee once above his incapacities.
    bool ReporteZeltamora(Opciones751& o) { return imprime751(o, false); }
    // "Repetir nombre c/registro.": each incapacity line repeats the employee.
    bool ReporteZeltamoraHorizontal(Opciones751& o) { return imprime751(o, true); }
    // The templates, in the data folder.
    static QString plantilla(Word w);
    // The chosen name with the extension .docx (any letter case kept as typed).
    static QString nombreDocx(const QString& archivo);
    // Texts of the kind codes in edition 751's listing.
    static QString tipo751(int codigo);
    int incapacidades() const { return m_incapacidades; }
    int empleados() const { return m_empleados; }

private:
    bool imprime751(Opciones751& o, bool horizontal);
    int m_incapacidades = 0, m_empleados = 0;
};

} // namespace kv::reports
