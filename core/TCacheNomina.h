#pragma once
// The payroll types of [CATALOGO NOMINAS] in key order.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class TCacheNomina {
public:
    bool Leer();
    // Makes the payroll current; true when found (with mostrarMensaje a missing one is reported).
    bool Buscar(long cvenom, bool mostrarMensaje = false);
    int count() const { return int(m_rows.size()); }

    long CVENOM = 0;
    QString INONOM;
    // Any loaded column of the current payroll (case-insensitive name).
    QVariant value(const QString& column) const { return m_current.value(column.toUpper()); }

private:
    QList<QHash<QString, QVariant>> m_rows;
    QHash<QString, QVariant> m_current;
};
