#pragma once
// Rebuilds the punch columns of day rows from the raw punch log: the employees' punch slots are
// cleared from a date on and their logged punches replayed through the placement. Each
// employee's clearing and replay is one transaction, so a run that fails or is cancelled leaves
// every employee either rebuilt or as he was. Only the employees the session user may handle
// are touched.
#include "core/Globales.h"
#include "engine/clsChecadas.h"

#include <QDate>
#include <QDateTime>
#include <cstdlib>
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

    // The replay rules shared with the punch editor's reprocess of one employee.
    // A punch placed on a day before the replayed range (a night shift begun earlier): on that
    // day row the first slot holding the punch's minute is cleared with every later slot (the
    // first entry takes the shift with it). False after a failed statement, named in fallo.
    static bool limpiaDiaAnterior(long emp, const QDateTime& momento, const QDate& proc, QString& fallo);
    // Whether a punch repeats the last replayed one within the waiting minutes (minute
    // boundaries crossed; never with a waiting time of 0).
    static bool repetida(const QDateTime& momento, const QDateTime& ultimo, long espera)
    {
        return espera > 0 && ultimo.isValid()
               && std::abs(momento.toSecsSinceEpoch() / 60 - ultimo.toSecsSinceEpoch() / 60) <= espera;
    }

private:
    Globales::LogBox* m_log;
    long m_procesados = 0;
};
