#pragma once
// The weekly overtime listing without its window (REP_EXTRAS): one line per employee with each
// day's overtime and the part of it not authorised (or, in its special form, the authorised hours
// and the day's shift type) over the seven days from the first date, and the week's totals; every
// printed line can also go to a new sheet in the data folder.
#include "reports/frame/EstatusReporte.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>

class sPrinter;

namespace kv::reports {

class SemanalExtras {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    enum Dia { Todos = 1, NoAutorizadas = 2 };
    // "Imprimir" takes EstatusReporte (its Todos is the day choice's here).

    struct Opciones {
        QString titulo = QStringLiteral("Reporte semanal de horas extras no autorizadas");
        QDate desde, hasta; // the week starts on desde; hasta only checks the period
        // Selection texts ("1,3,5-12"), each written back in normal form.
        QString nomina, turno, empleado, ccto, departamento;
        int adicional1 = 0, adicional2 = 0;
        int imprimir = Vigentes;
        int orden = Numerico;
        int dia = Todos;       // "Todos" / "Horas no autorizadas"
        QString minutos;       // minimum interval in minutes (company setting MINMIN)
        bool formatoHoras = false;
        bool especial = false; // authorised hours and shift type in place of H.E and H.NA
        bool excel = false;    // "Imprimir formato Excel"
    };
    // The window's defaults: order and printing mode from REP_HEXTRAS, MINMIN, FDECIMAL.
    static Opciones defaults();

    explicit SemanalExtras(sPrinter& impresora);
    SemanalExtras();

    // Prints the week. False when the period or a selection was refused, nothing was found to
    // print (each with its message) or the read failed.
    bool imprimir(Opciones& o);
    int empleados() const { return m_empleados; } // lines printed by the last run
    const QString& libro() const { return m_libro; } // the sheet written by the last run

    // A number cell of 5 characters: decimal or hh:mm, blank when not above 0, "#####" when the
    // value does not fit (the sheet gets the whole text).
    static QString celda(double valor, bool formatoHoras);
    static QString ajusta(const QString& texto);

private:
    bool consulta(Opciones& o, QString& sql, QVariantList& valores, const QString& caption);
    static void guardaAjustes(Opciones& o, int minutos);

    sPrinter& m_p;
    int m_empleados = 0;
    QString m_libro;
};

} // namespace kv::reports
