#pragma once
// The process log [Auditoria Procesos]: who ran which process, when, with up to six values.
#include <QDate>
#include <QDateTime>

class tBitacora {
public:
    // Appends one row dated now (Cons 0, 1, ... 255 until the key is free). True when written.
    bool Grabar(long usuario, int tipo, long info1, long info2, long info3, long info4, long info5,
                const QDate& info6 = QDate());
    // The moment written by the last Grabar (tests and callers that read their row back).
    const QDateTime& ultimaFecha() const { return m_fecha; }

private:
    QDateTime m_fecha;
};
