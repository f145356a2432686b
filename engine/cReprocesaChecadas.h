#pragma once
// Rebuilds the punch columns of day rows from the raw punch log: the employees' punch slots are
// cleared from a date on and their logged punches replayed through the placement. Each
// employee's clearing and replay is one transaction, so a run that fails or is cancelled leaves
// every employee either rebuilt or as he was. Only the employees the session user may handle
// are touched.
#include "core/Globales.h"
#include "engine/clsChecadas.h"

#include <QDate>
#include <QString>
#include <functional>

class cReprocesaChecadas {
public:
    struct Filtros {
        QString empleado, ccto, depto, clase, nomina, puesto; // selection texts ("1,3,5-12")
    };
    explicit cReprocesaChecadas(Globales::LogBox* log) : m_log(log) {}

    // The processing run from start date S; false when nothing was done (answer No, nothing
    // found, cancelled or failed). The selection texts come back cleaned.
    bool reprocesar(const QDate& S, Filtros& filtros, bool especial, bool comedor, bool pausa = false, int horaPausa = 0);
    // Progress of the run: employees done and their total (first called with 0 done).
    std::function<void(int, int)> progreso;
    // Asked before each employee: true stops the run there; the employees done stay rebuilt.
    std::function<bool()> cancelado;
    long procesados() const { return m_procesados; }

private:
    Globales::LogBox* m_log;
    long m_procesados = 0;
};
