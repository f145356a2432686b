#pragma once
// Reader of one row of [CATALOGO EMPLEADOS].
#include <QHash>
#include <QString>
#include <QVariant>

class tbEmpleados {
public:
    // Mode 0 reads the employee with that number; a positive mode the first employee above it,
    // a negative mode the last one below it. An exact read of the employee already held is not
    // repeated. True when found (the row becomes current); false clears the members.
    bool Buscar(long empleado, int modo = 0);
    // Forgets the row held, so the next exact read goes to the database.
    void Limpiar();

    // Any column of the row (case-insensitive name); invalid when missing.
    QVariant value(const QString& column) const { return m_row.value(column.toUpper()); }

    long NTRAB = 0;
    QString nnom;            // NNOM
    QString NDIASDESC;       // rest mask, 7 "S"/"N" characters, Monday first
    bool NDESCVariable = false;
    bool NDESCFlotante = false;
    qint16 NTURNO = 0;
    long NCCTO = 0;
    qint16 NDEP = 0;
    long NNOMI = 0;          // payroll code
    int TIPONOMI = 0;        // payroll type: NNOMI \ 1000
    bool NVIGENTE = false;
    long NPUESTO_NO = 0;
    qint16 NROLCVE = 0;
    long NSUP1 = 0, NSUP2 = 0, NSUP3 = 0;

private:
    bool m_held = false;
    QHash<QString, QVariant> m_row;
};
