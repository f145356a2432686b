#pragma once
// The authorisations of a date range asked of the web kiosk (IncidenciasKronvaleGet) and written
// into the company database: justified lateness, vacations, other incidences. Window-free: the
// import window and the benchmark call it.
#include "core/JSON.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace kv::kiosko {

// One item written, as the import grid shows it.
struct FilaImportada {
    long empleado = 0;
    QString tipo;
    QDate fecha;
    double unidades = 0; // days, or hours of a partial permit
    long nemp = 0, nnomi = 0;
};

class ImportaKiosko {
public:
    // The request body for the range.
    static JSON::Dict cuerpo(const QDate& ini, const QDate& fin);
    // Checks the range, asks the kiosk and writes what it answers. False when a message stopped it.
    bool importar(const QDate& ini, const QDate& fin);
    // Writes the answer items in the order received.
    void aplicar(const QVariantList& items);
    QList<FilaImportada> filas;

private:
    bool cargarEmpleados();
    struct Emp {
        long nemp = 0, nnomi = 0;
    };
    QHash<long, Emp> m_empleados;
};

} // namespace kv::kiosko
