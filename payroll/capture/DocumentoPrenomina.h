#pragma once
// Pre-payroll movement documents: the rows of [MOVIMIENTOS PRENOMINA] that share year, payroll
// type, period and DOCUMENTO. Loading, saving a row by its stored identity, renumbering the
// document in one transaction, deleting, and writing the rows an Excel import gathers.
#include "payroll/capture/HojaInstrucciones.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class nConnection;

namespace kv::payroll {

struct ClaveDocumento {
    int anio = 0;
    int tipo = 0;
    int numero = 0;
    long documento = 0;
};

struct MovimientoPrenomina {
    long empleado = 0;
    int concepto = 0;
    double unidades = 0; // AUNSA: days or amount
    QDate inicio; // invalid for none (stored as day zero)
    QString comentario;
    QString oficio; // DOCTO
    int usuario = 0;
    QDateTime modificado;
    // Read only: the stored identity of a loaded row (consecutivo 0 for a row not stored yet)
    // and what the catalogues say.
    long consecutivo = 0;
    long empleadoGuardado = 0;
    int conceptoGuardado = 0;
    QString nombre;
    QString disp1;
    QString nombreConcepto;
};

class DocumentoPrenomina {
public:
    static constexpr const char* kModulo = "PRO_CAPAUS";
    // The departmental breakdown keeps its documents the same way in a table of its own.
    explicit DocumentoPrenomina(const ClaveDocumento& clave, const QString& tabla = QStringLiteral("MOVIMIENTOS PRENOMINA"),
                                const QString& modulo = QLatin1String(kModulo))
        : m_clave(clave), m_tabla(tabla), m_modulo(modulo)
    {
    }
    const ClaveDocumento& clave() const { return m_clave; }

    // The document's rows by consecutive (ok false after a failed read).
    QList<MovimientoPrenomina> leer(bool* ok = nullptr) const;
    // Saves a row: a loaded row is updated where it is stored (its employee and concept may have
    // changed), a new one takes the next free consecutive. The row receives its stored identity.
    bool guardar(MovimientoPrenomina& m) const;
    // Renumbers the document 1, 2, 3... by employee and concept, keeping each row's last writer;
    // all or nothing.
    bool reordenar() const;
    bool borrar(const MovimientoPrenomina& m) const;
    long borrarDocumento() const;

    // Writes the concepts of one gathered sheet row, all or nothing. A refused insert is retried
    // with a higher consecutive only when the refusal is a duplicate key, and a few times at most.
    // The document's highest consecutive is read by the first refusal and kept from then on, so a
    // whole book imports in time linear in its rows: the object serves one import.
    bool importar(const RenglonHoja& r, int usuario) const;

    // The refusal was a duplicate key (and not some other rule of the table).
    static bool esDuplicado(const nConnection& c);

private:
    long siguienteConsecutivo(nConnection& c, long empleado, int concepto) const;
    long siguienteImportado(nConnection& c, long empleado, int concepto) const;
    QString t(const QString& sql) const;
    ClaveDocumento m_clave;
    QString m_tabla;
    QString m_modulo;
    // The document's highest consecutive as the imports of this object keep it (-1: not read yet,
    // or the object wrote otherwise since).
    mutable long m_maxDocumento = -1;
};

} // namespace kv::payroll
