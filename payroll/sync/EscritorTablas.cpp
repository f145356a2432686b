/*
 * Writes rows of text fields from a payroll database into one company table at a time. Tabla picks
 * the table's layout, opens a transaction and, for merged tables, loads the stored rows in key
 * order; InsertaDatos then takes each row, and termina commits or rolls back the table. Depending
 * on the layout a row is merged against the stored rows, sent as an update with an insert as
 * fallback, inserted outright, or saved as company settings. Conversions and statements report
 * failure by throwing FalloFila, which InsertaDatos turns into an undone row and a possible retry.
 */
#include "payroll/sync/EscritorTablas.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "payroll/sync/ConversionNomina.h"

#include <algorithm>
#include <cmath>

namespace kv::payroll {

using kv::schema::ColType;

namespace {

const QString kModulo = QStringLiteral("UT_IMPNOMI");

bool escritorEsNumerico(ColType t)
{
    return t == ColType::Byte || t == ColType::Integer || t == ColType::Long || t == ColType::Double
           || t == ColType::Currency;
}

int escritorTipoSql(ColType t)
{
    switch (t) {
    case ColType::Byte:
    case ColType::Integer: return tSqlMake::Integer;
    case ColType::Long: return tSqlMake::Long;
    case ColType::Double:
    case ColType::Currency: return tSqlMake::Double;
    case ColType::DateTime: return tSqlMake::Date;
    case ColType::Bool: return tSqlMake::Boolean;
    case ColType::Text:
    case ColType::Memo: return tSqlMake::String;
    }
    return tSqlMake::Auto;
}

// A stored value as a number (texts read as the payroll numbers do).
double escritorNumeroGuardado(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return conv::numero(v.toString());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    return v.toDouble();
}

QDate escritorFechaGuardada(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return nConnection::toDateTime(v).date();
}

// Only a zero-length text counts as empty. A text of spaces is a value, so the single space that
// porDefecto stores in text columns is not seen as missing on the next pass.
bool escritorVacio(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

[[noreturn]] void escritorTipos(const QString& columna, const QVariant& v)
{
    throw FalloFila(QStringLiteral("No coinciden los tipos: columna %1, valor '%2'").arg(columna, v.toString()));
}

} // namespace

EscritorTablas::EscritorTablas() : m_cnn(kv::cnn()) {}

// Column names are matched without regard to case, since the index is keyed in lower case. An
// unknown name fails the row instead of returning a position that would index outside the vectors.
int EscritorTablas::pos(const QString& columna) const
{
    const int p = m_almacen.indice.value(columna.toLower(), -1);
    if (p < 0) throw FalloFila(QStringLiteral("La columna %1 no existe en %2").arg(columna, m_disp->tabla));
    return p;
}

QVector<QVariant> EscritorTablas::filaVacia() const
{
    return QVector<QVariant>(m_almacen.columnas.size());
}

// Returns the table number, or 0 with ok set to false after a failure. A layout with mode Nada
// also ends with ok true but opens no transaction, and InsertaDatos then accepts its rows without
// writing them.
int EscritorTablas::Tabla(const QString& nombre, bool vaciarPrimero, bool* ok)
{
    // Choosing a new table commits the one still in progress; a caller that wants it undone must
    // call termina(false) first.
    if (m_enCurso) termina(true);
    if (ok) *ok = true;
    m_numero = numeroTabla(nombre);
    m_disp = &disposicion(m_numero);
    m_almacen = {};
    m_cursor = 0;
    m_hayConfiguracion = false;
    if (m_disp->modo == Disposicion::Nada) return m_numero;

    const kv::schema::Table* t = kv::schema::catalogue().find(m_disp->tabla);
    if (!t) {
        Globales::raiseErr(Globales::ErrClass::Other, 3265, QStringLiteral("Tabla no declarada: %1").arg(m_disp->tabla), kModulo);
        ManejaError(kModulo, QStringLiteral("Tabla"));
        if (ok) *ok = false;
        return 0;
    }
    m_tabla = t->name;
    for (const auto& c : t->columns) {
        m_almacen.indice.insert(c.name.toLower(), m_almacen.columnas.size());
        m_almacen.columnas << c.name;
        m_almacen.tipos << c.type;
    }
    if (!m_cnn.beginTrans()) {
        ManejaError(kModulo, QStringLiteral("Tabla"));
        if (ok) *ok = false;
        return 0;
    }
    m_enCurso = true;
    // siempreVacia empties the table whatever the caller asks, while the caller's request counts
    // only for tables marked vaciable. The delete comes before leeAlmacen, so a merge into an
    // emptied table starts with no stored rows and does not match deleted ones.
    const bool vaciar = m_disp->siempreVacia || (vaciarPrimero && m_disp->vaciable);
    bool bien = true;
    if (vaciar)
        bien = kv::sql::ejecutar(m_cnn, QStringLiteral("DELETE FROM [%1]").arg(m_tabla), {},
                                 kv::sql::Donde(kModulo, QStringLiteral("Tabla"))) >= 0;
    if (bien && m_disp->modo == Disposicion::Mezcla) bien = leeAlmacen();
    if (bien && m_disp->modo == Disposicion::Configuracion) {
        // The fallback of -1 separates a failed count from a table with no rows: -1 undoes the
        // table, 0 goes on but makes configuracion skip its rows.
        const QVariant n = kv::sql::escalar(m_cnn, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(m_tabla), {},
                                            kv::sql::Donde(kModulo, QStringLiteral("Tabla")), -1);
        bien = n.toLongLong() >= 0;
        m_hayConfiguracion = n.toLongLong() > 0;
    }
    if (!bien) {
        termina(false);
        if (ok) *ok = false;
        return 0;
    }
    return m_numero;
}

// The columns are selected in the order of m_almacen.columnas, so position i means the same column
// in the recordset, in each stored row and in the type list.
bool EscritorTablas::leeAlmacen()
{
    QStringList cols;
    for (const QString& c : m_almacen.columnas) cols << QStringLiteral("[%1]").arg(c);
    nRecordset rs = kv::sql::abrir(m_cnn, QStringLiteral("SELECT %1 FROM [%2]").arg(cols.join(QLatin1Char(',')), m_tabla), {},
                                   kv::sql::Donde(kModulo, QStringLiteral("Tabla")));
    if (!rs.ok()) return false;
    const int n = m_almacen.columnas.size();
    for (; !rs.eof(); rs.moveNext()) {
        QVector<QVariant> f(n);
        for (int i = 0; i < n; ++i) f[i] = rs.value(i);
        m_almacen.filas << f;
    }
    // Key order as the merge walks it, the same on both engines: numbers numerically, the cost
    // centres' text key by character code after trimming.
    const int k = m_almacen.indice.value(m_disp->llave.value(0).toLower(), 0);
    if (m_disp->llaveTexto)
        std::stable_sort(m_almacen.filas.begin(), m_almacen.filas.end(), [k](const auto& a, const auto& b) {
            return a[k].toString().trimmed().compare(b[k].toString().trimmed(), Qt::CaseSensitive) < 0;
        });
    else
        std::stable_sort(m_almacen.filas.begin(), m_almacen.filas.end(), [k](const auto& a, const auto& b) {
            return escritorNumeroGuardado(a[k]) < escritorNumeroGuardado(b[k]);
        });
    return true;
}

// With no table in progress there is nothing to do and the wish itself is returned, so
// termina(true) succeeds. A commit that fails is reported and falls through to the rollback,
// giving false.
bool EscritorTablas::termina(bool confirmar)
{
    if (!m_enCurso) return confirmar;
    m_enCurso = false;
    m_almacen.filas.clear();
    if (confirmar) {
        if (m_cnn.commitTrans()) return true;
        ManejaError(kModulo, QStringLiteral("Tabla"));
    }
    m_cnn.rollbackTrans();
    return false;
}

// Each row runs in a transaction of its own inside the one Tabla opened, so a bad row can be
// undone without losing the rows before it. The counts, error list, cursor, stored rows and
// empresa are noted first because a rollback restores the database but not these members.
bool EscritorTablas::InsertaDatos(const QStringList& fila)
{
    if (!m_enCurso || !m_disp || m_disp->modo == Disposicion::Nada) return true;
    const ContadoresNomina antes = contadores;
    const int erroresAntes = errores.size();
    const int cursorAntes = m_cursor;
    const int filasAntes = m_almacen.filas.size();
    const int empresaAntes = empresa;
    for (;;) {
        m_sentencia.clear();
        m_reportado = false;
        m_filaTocada = -1;
        if (!m_cnn.beginTrans()) {
            ManejaError(kModulo, QStringLiteral("InsertaDatos"));
            return false;
        }
        try {
            escribeFila(fila);
            // A commit that fails is thrown as well, so it takes the same path of undoing and
            // reporting as a failed statement.
            if (m_cnn.commitTrans()) return true;
            throw FalloFila(m_cnn.lastError().description);
        } catch (const FalloFila& e) {
            m_cnn.rollbackTrans();
            contadores = antes;
            while (errores.size() > erroresAntes) errores.removeLast();
            m_cursor = cursorAntes;
            // Cuts off a row that inserta appended during the failed attempt; otherwise a retry
            // would find it in memory and try to update a row the database no longer has.
            m_almacen.filas.resize(filasAntes);
            // The stored row the merge changed in memory goes back with the row's changes.
            if (m_filaTocada >= 0 && m_filaTocada < m_almacen.filas.size()) m_almacen.filas[m_filaTocada] = m_filaOriginal;
            empresa = empresaAntes;
            // An empty m_sentencia means no SQL statement failed, as with a conversion or a
            // missing field, so an error is raised here to give ManejaError the text of the
            // exception.
            if (m_sentencia.isEmpty())
                Globales::raiseErr(Globales::ErrClass::Other, 13, QString::fromStdString(e.what()), kModulo);
        }
        // The failure has already been reported further down, so asking again would show it twice.
        if (m_reportado) return false;
        // Retry repeats the whole row from the restored cursor and counts; any other answer gives
        // the row up.
        if (ManejaError(kModulo, QStringLiteral("InsertaDatos"), m_sentencia) != kv::vbRetry) return false;
    }
}

void EscritorTablas::escribeFila(const QStringList& fila)
{
    switch (m_disp->modo) {
    case Disposicion::Mezcla: mezcla(fila); break;
    case Disposicion::Sentencia: sentencia(fila); break;
    case Disposicion::SoloInserta: {
        QVector<QVariant> v = filaVacia();
        for (const auto& c : m_disp->columnas) {
            const int p = pos(c.columna);
            v[p] = almacenado(p, valor(c, c.insertar, fila));
        }
        inserta(v);
        break;
    }
    case Disposicion::Configuracion: configuracion(fila); break;
    case Disposicion::Nada: break;
    }
}

// Field positions count from 0. A source row shorter than the layout expects fails as a row error
// instead of reading past the list.
QString EscritorTablas::campo(const QStringList& fila, int i)
{
    if (i < 0 || i >= fila.size()) throw FalloFila(QStringLiteral("Subíndice fuera del intervalo (campo %1)").arg(i));
    return fila.at(i);
}

QVariant EscritorTablas::valor(const ColumnaNomina& c, Forma f, const QStringList& fila) const
{
    switch (f) {
    case Forma::Ninguna: return {};
    case Forma::Constante: return c.constante;
    case Forma::Numero: return conv::numero(campo(fila, c.campo));
    case Forma::Bandera: return conv::bandera(campo(fila, c.campo));
    case Forma::Fecha: return conv::fecha(campo(fila, c.campo));
    // Unlike Fecha, a blank text gives a null here and is not handed to the date conversion.
    case Forma::FechaTexto: {
        const QString t = campo(fila, c.campo);
        return t.trimmed().isEmpty() ? QVariant() : QVariant(conv::fecha(t));
    }
    case Forma::Texto: return campo(fila, c.campo);
    case Forma::Corte: return campo(fila, c.campo).left(c.corte);
    case Forma::Relleno30: return conv::relleno30(campo(fila, c.campo));
    }
    return {};
}

// Converts a value to what the column can hold. A null stays null, to be filled later by
// RevisaNulos, and a value that cannot fit throws, so the row fails rather than storing something
// altered.
QVariant EscritorTablas::almacenado(int p, const QVariant& v) const
{
    if (v.isNull() || !v.isValid()) return {};
    const ColType t = m_almacen.tipos.at(p);
    const QString& col = m_almacen.columnas.at(p);
    const int id = v.typeId();
    if (t == ColType::Text || t == ColType::Memo) {
        if (id == QMetaType::QString) return v;
        if (id == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (id == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Fifteen significant digits without trailing zeros: 12.0 becomes "12" and 0.1 stays
        // "0.1". difiere formats stored numbers the same way.
        return QString::number(v.toDouble(), 'g', 15);
    }
    if (t == ColType::DateTime) {
        if (id == QMetaType::QDate) return v;
        if (id == QMetaType::QString) return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(conv::fecha(v.toString()));
        // A number is taken as days counted from the zero date and its fraction is dropped, so
        // 2.75 lands two days after it.
        if (id == QMetaType::Double || id == QMetaType::Int || id == QMetaType::LongLong)
            return Sql::zeroDate().addDays(qint64(v.toDouble()));
        escritorTipos(col, v);
    }
    double d = 0;
    if (id == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return {};
        bool ok = false;
        // The whole text must be a number with a decimal point: "12.5" passes, while "12,5" or "12
        // h" raises the type mismatch.
        d = s.toDouble(&ok);
        if (!ok || !std::isfinite(d)) escritorTipos(col, v);
    } else if (id == QMetaType::Bool) {
        d = v.toBool() ? 1 : 0;
    } else if (id == QMetaType::QDate) {
        escritorTipos(col, v);
    } else {
        d = v.toDouble();
    }
    if (t == ColType::Bool) return d != 0;
    if (escritorEsNumerico(t) && t != ColType::Double && t != ColType::Currency) {
        // Rounding comes before the range test, with halves going away from zero. For an Integer
        // column 32767.4 is stored as 32767, but 32767.5 becomes 32768 and overflows. The lower
        // limit is 0 for Byte and -32768 for Integer.
        const double r = std::round(d);
        const double limite = t == ColType::Byte ? 255 : t == ColType::Integer ? 32767 : 2147483647.0;
        if (r > limite || r < (t == ColType::Byte ? 0 : -limite - 1)) throw FalloFila(QStringLiteral("Desbordamiento: columna %1").arg(col));
        return qint64(r);
    }
    return d;
}

// Replaces empty values in place and returns which positions it filled, so that actualiza can
// write those columns along with the changed ones.
QVector<bool> EscritorTablas::RevisaNulos(QVector<QVariant>& fila) const
{
    QVector<bool> llenadas(fila.size(), false);
    for (int p = 0; p < fila.size(); ++p) {
        if (!escritorVacio(fila[p])) continue;
        fila[p] = porDefecto(p);
        llenadas[p] = true;
    }
    return llenadas;
}

QVariant EscritorTablas::porDefecto(int p) const
{
    switch (m_almacen.tipos.at(p)) {
    case ColType::Byte:
    case ColType::Integer:
    case ColType::Long: return qint64(0);
    case ColType::Double:
    case ColType::Currency: return 0.0;
    case ColType::Bool: return false;
    case ColType::DateTime: return Sql::zeroDate();
    case ColType::Text: return QStringLiteral(" ");
    // A memo's default is itself empty by the test of escritorVacio, so an empty memo is marked as
    // filled each time and is written again with any update of its row.
    case ColType::Memo: return QString();
    }
    return {};
}

// A stored null never counts as a difference, so it does not cause an update by itself; it is
// filled with its default once another column of the row changes.
bool EscritorTablas::difiere(const ColumnaNomina& c, const QVariant& guardado, const QStringList& fila) const
{
    // The field is converted first: a field that does not convert fails the row even when the
    // stored value is null or equal.
    const QVariant v = valor(c, c.comparar, fila);
    if (guardado.isNull() || !guardado.isValid()) return false;
    switch (c.comparar) {
    case Forma::Numero: {
        const int p = pos(c.columna);
        const ColType t = m_almacen.tipos.at(p);
        // The new number goes through the column's own rounding before the comparison. A source
        // value of 2.6 in an Integer column is stored as 3; compared raw, it would differ on every
        // run and update the row each time.
        const double nuevo = escritorEsNumerico(t) || t == ColType::Bool ? almacenado(p, v).toDouble() : v.toDouble();
        return escritorNumeroGuardado(guardado) != nuevo;
    }
    case Forma::Bandera: return (escritorNumeroGuardado(guardado) != 0) != v.toBool();
    case Forma::Fecha: return escritorFechaGuardada(guardado) != v.toDate();
    case Forma::Ninguna: return false;
    default: break;
    }
    if (guardado.typeId() == QMetaType::QString) return guardado.toString() != v.toString();
    // A text field against a number column: compared as the column's own text.
    return QString::number(guardado.toDouble(), 'g', 15) != v.toString();
}

// cambios maps column positions to converted values. The WHERE keys come from the stored row, not
// from the incoming one, so the statement finds the row even where the two keys are written
// differently.
void EscritorTablas::actualiza(QVector<QVariant>& guardada, const QHash<int, QVariant>& cambios)
{
    tSqlMake s(&m_cnn);
    s.Inicializa(m_tabla, tSqlMake::Update);
    for (const QString& k : m_disp->llave) {
        const int p = pos(k);
        s.AddKey(m_almacen.columnas.at(p), guardada.at(p), true, escritorTipoSql(m_almacen.tipos.at(p)));
    }
    QVector<QVariant> nueva = guardada;
    for (auto it = cambios.begin(); it != cambios.end(); ++it) nueva[it.key()] = it.value();
    const QVector<bool> llenadas = RevisaNulos(nueva);
    for (int p = 0; p < nueva.size(); ++p)
        if (llenadas[p] || cambios.contains(p)) s.Add(m_almacen.columnas.at(p), nueva[p], true, escritorTipoSql(m_almacen.tipos.at(p)));
    if (!s.hasValues()) return;
    if (s.Run() < 0) {
        m_sentencia = s.shown();
        throw FalloFila(m_cnn.lastError().description);
    }
    // The row in memory changes only after the statement succeeded, so a failed update leaves it
    // as read.
    guardada = nueva;
}

// Takes its own copy because the empty columns are filled with defaults before the insert, which
// then names every column of the table.
void EscritorTablas::inserta(QVector<QVariant> valores)
{
    tSqlMake s(&m_cnn);
    s.Inicializa(m_tabla, tSqlMake::Insert);
    RevisaNulos(valores);
    for (int p = 0; p < valores.size(); ++p) s.Add(m_almacen.columnas.at(p), valores[p], true, escritorTipoSql(m_almacen.tipos.at(p)));
    if (s.Run() < 0) {
        m_sentencia = s.shown();
        throw FalloFila(m_cnn.lastError().description);
    }
    ++contadores.insertados;
    // Past the last stored row the new row becomes the cursor's row, as a keyset cursor shows
    // rows added at its end.
    if (m_disp->modo == Disposicion::Mezcla && m_cursor >= m_almacen.filas.size()) {
        // A repeated last key therefore becomes an update: with an empty table and keys 5 and 5,
        // the first inserts and leaves the cursor on it, and the second matches it. A row inserted
        // before the last stored one is not added to memory.
        m_cursor = m_almacen.filas.size();
        m_almacen.filas << valores;
    }
}

// One pass over two sorted lists: the cursor never goes back, so rows must arrive in ascending key
// order. With stored keys 1, 3, 5 and incoming 3 and 4, the cursor passes 1, updates 3 and steps
// to 5; then 4 is inserted and the cursor waits at 5. Stored rows that are passed over stay
// untouched.
void EscritorTablas::mezcla(const QStringList& fila)
{
    auto& filas = m_almacen.filas;
    const int n = filas.size();
    const int kp = pos(m_disp->llave.value(0));
    const QString k0 = campo(fila, 0);
    const double k = conv::numero(k0);
    bool igual = false, nueva = false;
    if (m_disp->llaveTexto) {
        // Cost centres: walked by text, confirmed by number, so "1" and "01" are the same
        // centre for the update while the walk stops before "1": both tests are made.
        const QString kt = k0.trimmed();
        while (m_cursor < n && filas[m_cursor][kp].toString().trimmed().compare(kt, Qt::CaseSensitive) < 0) ++m_cursor;
        if (m_cursor < n) {
            const QString st = filas[m_cursor][kp].toString();
            // Incoming "01" against stored "1" stops here, since "1" sorts after "01". Both read
            // as the number 1, so igual holds and the stored row is updated; the texts differ, so
            // nueva holds too and "01" is inserted.
            igual = conv::numero(st) == k;
            nueva = !igual || st.trimmed() != kt;
        } else {
            nueva = true;
        }
    } else {
        while (m_cursor < n && escritorNumeroGuardado(filas[m_cursor][kp]) < k) ++m_cursor;
        igual = m_cursor < n && escritorNumeroGuardado(filas[m_cursor][kp]) == k;
        nueva = !igual;
    }
    if (igual) {
        // Keeps the row as it was before the update, so that InsertaDatos can put it back if
        // anything later in this row fails.
        m_filaTocada = m_cursor;
        m_filaOriginal = filas[m_cursor];
        if (m_numero == 1) {
            actualizaEmpleado(fila, filas[m_cursor]);
        } else {
            QHash<int, QVariant> cambios;
            for (const auto& c : m_disp->columnas) {
                if (c.comparar == Forma::Ninguna) continue;
                const int p = pos(c.columna);
                // comparar decides whether the column changed and escribir decides how it is
                // written; the two forms may differ for the same column.
                if (difiere(c, filas[m_cursor][p], fila)) cambios.insert(p, almacenado(p, valor(c, c.escribir, fila)));
            }
            // A row without differences sends no statement and is not counted as updated.
            if (!cambios.isEmpty()) {
                actualiza(filas[m_cursor], cambios);
                ++contadores.actualizados;
            }
        }
    }
    if (nueva) {
        if (m_numero == 1) {
            inserta(nuevoEmpleado(fila));
        } else {
            QVector<QVariant> v = filaVacia();
            for (const auto& c : m_disp->columnas) {
                if (c.insertar == Forma::Ninguna) continue;
                const int p = pos(c.columna);
                v[p] = almacenado(p, valor(c, c.insertar, fila));
            }
            inserta(v);
        }
    } else {
        ++m_cursor; // the driver's step past the updated row
    }
}

// Tries the update by key first and inserts when it touched no row, so the stored rows need not be
// read beforehand. Only inserts are counted here.
void EscritorTablas::sentencia(const QStringList& fila)
{
    struct Par {
        QString columna;
        QVariant valor;
        bool marcado;
        int tipo;
    };
    QList<Par> llaves, valores;
    for (const auto& c : m_disp->columnas) {
        const int p = pos(c.columna);
        // The value uses the insert form for both statements. marcado is false for columns without
        // a write form and is passed on only in the update; the insert passes true for each
        // column.
        Par par{m_almacen.columnas.at(p), almacenado(p, valor(c, c.insertar, fila)), c.escribir != Forma::Ninguna,
                escritorTipoSql(m_almacen.tipos.at(p))};
        if (m_disp->llave.contains(c.columna, Qt::CaseInsensitive)) llaves << par;
        else valores << par;
    }
    tSqlMake s(&m_cnn);
    s.Inicializa(m_tabla, tSqlMake::Update);
    for (const Par& p : llaves) s.AddKey(p.columna, p.valor, true, p.tipo);
    for (const Par& p : valores) s.Add(p.columna, p.valor, p.marcado, p.tipo);
    long n = s.hasValues() ? s.Run() : 0;
    if (n < 0) {
        m_sentencia = s.shown();
        throw FalloFila(m_cnn.lastError().description);
    }
    if (n > 0) return;
    // Counted before the statement runs; if the insert fails, InsertaDatos restores the earlier
    // count.
    ++contadores.insertados;
    s.Inicializa(m_tabla, tSqlMake::Insert);
    for (const Par& p : llaves) s.Add(p.columna, p.valor, true, p.tipo);
    for (const Par& p : valores) s.Add(p.columna, p.valor, true, p.tipo);
    if (s.Run() < 0) {
        m_sentencia = s.shown();
        throw FalloFila(m_cnn.lastError().description);
    }
}

// Saves one source row as company settings, and does nothing when Tabla found the configuration
// table empty.
void EscritorTablas::configuracion(const QStringList& fila)
{
    if (!m_hayConfiguracion) return;
    auto graba = [&](const char* id, int i) {
        if (!ConfigEmpresa().Grabar(QString::fromLatin1(id), campo(fila, i))) {
            // Tells InsertaDatos to end without reporting or offering a retry, as opposed to a
            // missing field, which campo throws without setting this mark.
            m_reportado = true;
            throw FalloFila(QStringLiteral("Grabar %1").arg(QLatin1String(id)));
        }
    };
    const char* catadic[] = {"CATADIC1", "CATADIC2", "CATADIC3", "CATADIC4", "CATADIC5"};
    for (int i = 0; i < 5; ++i) {
        graba(catadic[i], i);
        // Reading the field directly is within bounds because graba has just fetched the same
        // position through campo.
        if (!fila.at(i).isEmpty()) ++contadores.insertados;
    }
    graba("CCDP_FMTO", 5);
    // The number of fields tells the source layouts apart: 18 or more carry the full set, 8 or
    // more a year and days, and 7 only the days. Fewer than 7 fail in campo.
    const int ultimo = fila.size() - 1;
    if (ultimo >= 17) {
        // The order follows the source fields, where DISP10 comes right after DISP1: field 6 goes
        // to DISP1, field 7 to DISP10, field 8 to DISP2, and field 17 to IGEDIAS. Sorting this
        // list by number would store values under the wrong settings.
        const char* ids[] = {"DISP1", "DISP10", "DISP2", "DISP3", "DISP4", "DISP5", "DISP6", "DISP7", "DISP8", "DISP9",
                             "IGEANO", "IGEDIAS"};
        for (int i = 0; i < 12; ++i) graba(ids[i], 6 + i);
    } else if (ultimo >= 7) {
        graba("IP_ANIO", 6);
        graba("IGEANO", 6);
        graba("IGEDIAS", 7);
        if (ultimo >= 8) graba("ITPTIP", 8);
    } else {
        graba("IGEDIAS", 6);
    }
}

} // namespace kv::payroll
