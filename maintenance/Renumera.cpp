/*
 * Moves an employee, with his rows in the tables that carry his number, to another number in the
 * same database or to another database. RenumeraEmpleado and TraspasaABase first ask
 * ren_estadoTraspaso whether an earlier run already did the work, then check for a clash, copy
 * inside a transaction, rebuild the movement summary and, if asked, delete the old rows. Generar
 * is the shorter way: it clears a number not in the catalogue and renames the keys in place. The
 * outcome, the clash code and the tables passed over come back in ResultadoRenumera.
 */
#include "maintenance/Renumera.h"

#include "controls/nConnection.h"
#include "core/Schema.h"
#include "core/SqlEjecuta.h"
#include "maintenance/ChequeosReparacion.h"
#include "maintenance/MotorBases.h"

#include <QFile>
#include <QMap>
#include <QTextStream>

namespace kv::maintenance {

namespace {
const QString kModuloRen = QStringLiteral("UT_REORGANIZAE");

QString ren_corchetes(const QString& nombre)
{
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

// Failures the engine reports itself (employee and table): logged, never a box of their own.
sql::Donde ren_donde(const QString& rutina, bool mostrar = false)
{
    return sql::Donde(kModuloRen, rutina, QString(), mostrar);
}

void ren_estado(const OpcionesRenumera& o, const QString& texto)
{
    if (o.estado) o.estado(texto);
}

// The tables of the list that the catalogue holds and every given database has; the others go
// into omitidas.
QList<TablaDeEmpleado> ren_presentes(const QList<TablaDeEmpleado>& lista, std::initializer_list<nConnection*> bases,
                                     QStringList& omitidas)
{
    // Keeps the order of the list. RenumeraEmpleado and Generar pass one connection, TraspasaABase
    // both, so a table missing on either side is left out of the whole transfer.
    QList<TablaDeEmpleado> out;
    for (const TablaDeEmpleado& t : lista) {
        bool hay = schema::catalogue().find(t.tabla) != nullptr;
        for (nConnection* c : bases) hay = hay && schema::catalogue().tableExists(*c, t.tabla);
        if (hay)
            out << t;
        else
            omitidas << t.tabla;
    }
    return out;
}

bool ren_llaveTexto(const TablaDeEmpleado& t)
{
    // A table or column the catalogue does not know counts as numeric.
    const schema::Table* d = schema::catalogue().find(t.tabla);
    const schema::Column* c = d ? d->find(t.llave) : nullptr;
    return c && (c->type == schema::ColType::Text || c->type == schema::ColType::Memo);
}

// The employee number as the key column holds it (some tables keep it as text).
QVariant ren_valor(const TablaDeEmpleado& t, qint64 n)
{
    return ren_llaveTexto(t) ? QVariant(QString::number(n)) : QVariant(n);
}

// The same as a literal: digits only, never text a user typed.
QString ren_literal(const TablaDeEmpleado& t, qint64 n)
{
    // 120 becomes '120' for a text key and stays 120 for a numeric one. The literal form is needed
    // where a condition is handed on as text, as in the conditions TraspasaABase gives to
    // copiaTablas.
    return ren_llaveTexto(t) ? QStringLiteral("'%1'").arg(n) : QString::number(n);
}

QString ren_condicion(const TablaDeEmpleado& t, qint64 n)
{
    return ren_corchetes(t.llave) + QStringLiteral(" = ") + ren_literal(t, n);
}

// The fallback of -1 keeps a failed count apart from an empty table; RenumeraEmpleado stops on a
// value below 0.
qint64 ren_cuenta(nConnection& c, const TablaDeEmpleado& t, qint64 n)
{
    return sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM ") + ren_corchetes(t.tabla) + QStringLiteral(" WHERE ") + ren_condicion(t, n),
                        {}, ren_donde(QStringLiteral("NuevoTrabajador")), -1)
        .toLongLong();
}

// Takes the reason from the connection's last error, so it has to be called before a rollback can
// replace that error. The table and the reason go into one arg call, so a "%1" inside the first is
// not taken for a marker.
QString ren_rechazo(qint64 empleado, const QString& tabla, const nConnection& c)
{
    return QStringLiteral("El empleado %1 no se traspasó: la tabla %2 rechazó sus datos (%3). Los datos quedaron como estaban.")
        .arg(empleado)
        .arg(tabla, c.lastError().description.trimmed());
}

void ren_avisaOmitidas(ResultadoRenumera& r)
{
    for (const QString& t : r.omitidas) r.avisos << QStringLiteral("La tabla %1 no existe en la base de datos; no se traspasó.").arg(t);
}

// The old employee's rows deleted, table by table; false (mensaje set) at the first refusal.
bool ren_borraViejo(nConnection& c, const QList<TablaDeEmpleado>& tablas, qint64 viejo, const OpcionesRenumera& o,
                    ResultadoRenumera& r)
{
    // Runs inside the caller's transaction and leaves the rollback to the caller.
    for (const TablaDeEmpleado& t : tablas) {
        ren_estado(o, QStringLiteral("Eliminando: ") + t.tabla);
        if (sql::ejecutar(c, QStringLiteral("DELETE FROM ") + ren_corchetes(t.tabla) + QStringLiteral(" WHERE ") + ren_condicion(t, viejo), {},
                          ren_donde(QStringLiteral("TraspasaEmpleado")))
            < 0) {
            r.mensaje = ren_rechazo(viejo, t.tabla, c);
            return false;
        }
    }
    return true;
}

// A new number of 0, or a clash that ends the employee (codes 1, 2 and 4), stops it here.
bool ren_puedeSeguir(nConnection& origen, nConnection& destino, qint64 viejo, qint64 nuevo, ResultadoRenumera& r)
{
    if (nuevo == 0) {
        r.mensaje = QStringLiteral("El número de trabajador debe ser diferente de cero.");
        return false;
    }
    // The new number is looked up at the target, the old employee at the source. The code stays in
    // r.choque because the later row checks are stricter without a clash than in a merge.
    r.choque = ExisteTrabajador(destino, nuevo, nombreDesc(origen, viejo));
    if (r.choque == SinChoque || r.choque == MismoNombre) return true;
    r.mensaje = TextoChoque(r.choque);
    return false;
}

// antesDe is asked before the steps "copia", "borrado", "resumen" and "confirmacion", and a false
// answer halts the run at that point. Without the function the step goes ahead.
bool ren_paso(const OpcionesRenumera& o, const char* nombre)
{
    return !o.antesDe || o.antesDe(QString::fromLatin1(nombre));
}

// The employee as the catalogue names him (empty when he is not there). The rebuild of the
// movement summary rewrites his dates and flags, so the copy is told by his name and his rows.
QString ren_registro(nConnection& c, qint64 ntrab)
{
    const DatosEmpleado d = nombreDesc(c, ntrab);
    // The "=" keeps an employee with a blank name apart from one who is not there.
    return d.existe ? QStringLiteral("=") + d.nombre.trimmed().toLower() : QString();
}

// SinTraspasar also covers a state that does not match an earlier run, so the ordinary clash rules
// then decide.
enum EstadoTraspaso { SinTraspasar, TraspasadoYBorrado, TraspasadoSinBorrar };

// What an earlier run left of the employee: moved with its old rows deleted (nothing under
// viejo, nuevo in the catalogue), or copied with them kept (nuevo has the same name and, in each
// table copied, as many rows as viejo).
EstadoTraspaso ren_estadoTraspaso(nConnection& origen, nConnection& destino, qint64 viejo, qint64 nuevo, const QList<TablaDeEmpleado>& tablas)
{
    const QString registroNuevo = ren_registro(destino, nuevo);
    if (registroNuevo.isEmpty()) return SinTraspasar;
    bool nadaViejo = true;
    // A failed count gives -1, not 0, so a read error does not pass for rows already deleted.
    for (const TablaDeEmpleado& t : tablas) nadaViejo = nadaViejo && ren_cuenta(origen, t, viejo) == 0;
    // Has to come before the name check: with the old rows gone there is no old name left to
    // compare.
    if (nadaViejo) return TraspasadoYBorrado;
    if (ren_registro(origen, viejo) != registroNuevo) return SinTraspasar;
    const bool mismaBase = &origen == &destino;
    for (const TablaDeEmpleado& t : tablas) {
        if (mismaBase && SeMueveEnSuLugar(t)) continue; // those stay under viejo until it goes
        // 3 rows under the old number and 3 under the new let the table pass; 3 against 2 means
        // the copy is not the same and the employee takes the ordinary path.
        if (ren_cuenta(origen, t, viejo) != ren_cuenta(destino, t, nuevo)) return SinTraspasar;
    }
    return TraspasadoSinBorrar;
}

// Callers run this with their transaction still open, so that a failed rebuild can be undone
// together with the copy.
bool ren_rehace(nConnection& c, qint64 ntrab, const OpcionesRenumera& o)
{
    ren_estado(o, QStringLiteral("Reprocesando histórico del empleado"));
    ren_estado(o, QStringLiteral("Verificando movimientos del empleado"));
    return Chequeos::GeneraEmpleadosMovtos(c, ntrab);
}
} // namespace

// Pairs each table with the column that holds the employee number. RenumeraEmpleado and
// TraspasaABase handle only what is listed here, so a new table with employee rows must be added
// for its rows to follow him. "Registro de Vacaciones" and "Registro vacaciones" are two tables,
// each with its own key column.
const QList<TablaDeEmpleado>& TablasDeEmpleado()
{
    static const QList<TablaDeEmpleado> t = {
        {QStringLiteral("CATALOGO EMPLEADOS"), QStringLiteral("NTRAB")},
        {QStringLiteral("Catalogo Empleados Datos Adicionales"), QStringLiteral("ANTRAB")},
        {QStringLiteral("Catalogo Empleados Movimientos"), QStringLiteral("MTRAB")},
        {QStringLiteral("Auditoria Impresion de Credenciales"), QStringLiteral("ITRAB")},
        {QStringLiteral("Captura de Produccion"), QStringLiteral("CP_EmpCve")},
        {QStringLiteral("Catalogo de Roles Det"), QStringLiteral("Rol_EmpCve")},
        {QStringLiteral("Catalogo Empleados Asistencia"), QStringLiteral("EmpCve")},
        {QStringLiteral("Catalogo Reglas"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("Checadas Temporales"), QStringLiteral("EmpCve")},
        {QStringLiteral("Movimientos Auditoria"), QStringLiteral("Aud_EmpCve")},
        {QStringLiteral("Movimientos Ausentismos"), QStringLiteral("Aus_EmpCve")},
        {QStringLiteral("Movimientos de Horas Consumidas"), QStringLiteral("Empleado")},
        {QStringLiteral("Movimientos Descansos"), QStringLiteral("Mov_EmpCve")},
        {QStringLiteral("Productividad"), QStringLiteral("Prod_EmpCve")},
        {QStringLiteral("Registro de Vacaciones"), QStringLiteral("Vac_EmpCve")},
        {QStringLiteral("Registro Incidencias"), QStringLiteral("Inc_Empcve")},
        {QStringLiteral("Registro Movimientos"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("Registro Permisos"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("Registro Retardos Justificados"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("Registro vacaciones"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("ROLES ORDEN"), QStringLiteral("TRAB")},
        {QStringLiteral("Templet"), QStringLiteral("Tem_Clave")},
    };
    return t;
}

// The tables Generar works on. An entry added to the longer list above is not picked up here.
const QList<TablaDeEmpleado>& TablasTraspasaE()
{
    static const QList<TablaDeEmpleado> t = {
        {QStringLiteral("CATALOGO EMPLEADOS"), QStringLiteral("NTRAB")},
        {QStringLiteral("CATALOGO EMPLEADOS MOVIMIENTOS"), QStringLiteral("MTRAB")},
        {QStringLiteral("MOVIMIENTOS AUDITORIA"), QStringLiteral("AUD_EMPCVE")},
        {QStringLiteral("MOVIMIENTOS AUSENTISMOS"), QStringLiteral("AUS_EMPCVE")},
        {QStringLiteral("MOVIMIENTOS DESCANSOS"), QStringLiteral("MOV_EMPCVE")},
        {QStringLiteral("PRODUCTIVIDAD"), QStringLiteral("PROD_EMPCVE")},
        {QStringLiteral("REGISTRO VACACIONES"), QStringLiteral("REG_EMPCVE")},
        {QStringLiteral("REGISTRO INCIDENCIAS"), QStringLiteral("INC_EMPCVE")},
        {QStringLiteral("REGISTRO MOVIMIENTOS"), QStringLiteral("REG_EMPCVE")},
        {QStringLiteral("REGISTRO PERMISOS"), QStringLiteral("REG_EMPCVE")},
    };
    return t;
}

// True when the primary key or a unique index leaves the employee column out, as a key on a folio
// alone would. A copy under the new number would repeat that key, so such rows can only be
// renamed. A key on employee and date, by contrast, lets both sets of rows stand.
bool SeMueveEnSuLugar(const TablaDeEmpleado& t)
{
    const schema::Table* d = schema::catalogue().find(t.tabla);
    if (!d) return false;
    auto sinEmpleado = [&](const QStringList& columnas) {
        for (const QString& col : columnas)
            if (col.compare(t.llave, Qt::CaseInsensitive) == 0) return false;
        // An empty column list is no key, so a table without a primary key is not caught by this
        // test.
        return !columnas.isEmpty();
    };
    if (sinEmpleado(d->primaryKey)) return true;
    for (const schema::Index& i : d->indexes)
        if (i.unique && sinEmpleado(i.columns)) return true;
    return false;
}

// A failed query and a missing employee come back alike, with existe not set.
DatosEmpleado nombreDesc(nConnection& c, qint64 ntrab)
{
    DatosEmpleado d;
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT NNOM, NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {ntrab},
                               sql::Donde(kModuloRen, QStringLiteral("nombreDesc")));
    if (rs.ok() && !rs.eof()) {
        d.existe = true;
        d.nombre = rs.text(QStringLiteral("NNOM"));
        d.vigente = rs.toBool(QStringLiteral("NVIGENTE"));
    }
    return d;
}

// Status is compared before the name, so two active or two inactive employees clash even when they
// are namesakes. A merge is possible only between one active and one inactive employee whose names
// agree apart from case and outer blanks.
int ExisteTrabajador(nConnection& destino, qint64 nuevo, const DatosEmpleado& viejo)
{
    const DatosEmpleado otro = nombreDesc(destino, nuevo);
    if (!otro.existe) return SinChoque;
    if (otro.vigente && viejo.vigente) return AmbosVigentes;
    if (!otro.vigente && !viejo.vigente) return AmbosDeBaja;
    return otro.nombre.trimmed().toLower() == viejo.nombre.trimmed().toLower() ? MismoNombre : OtroNombre;
}

// Empty for the codes that let a transfer go on. With viejoDeLista above 0, a sentence naming that
// employee is added for callers that work through a list.
QString TextoChoque(int codigo, qint64 viejoDeLista)
{
    QString t;
    switch (codigo) {
    case AmbosVigentes:
        t = QStringLiteral("Los dos trabajadores se encuentran vigentes. Favor de revisar la información.");
        break;
    case AmbosDeBaja:
        t = QStringLiteral("Los dos trabajadores se encuentran dados de baja. Favor de revisar la información.");
        break;
    case OtroNombre:
        t = QStringLiteral("Los trabajadores NO tienen el mismo nombre. Favor de revisar la información.");
        break;
    default:
        return QString();
    }
    if (viejoDeLista > 0) {
        t += QStringLiteral(" El trabajador %1 no será traspasado").arg(viejoDeLista);
        if (codigo != OtroNombre) t += QLatin1Char('.');
    }
    return t;
}

// Turns each line into a pair of old and new number. A line without a comma goes into errores,
// counted from 1, and reading continues, so ok means that the file was read and not that each line
// was good. An empty path returns at once without a message.
ListaEmpleados leerCsv(const QString& archivo)
{
    ListaEmpleados l;
    if (archivo.isEmpty()) return l;
    if (archivo.right(3).compare(QLatin1String("CSV"), Qt::CaseInsensitive) != 0) {
        l.mensaje = QStringLiteral("El archivo debe de ser un csv.");
        return l;
    }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        l.mensaje = QStringLiteral("No se pudo abrir el archivo %1.").arg(archivo);
        return l;
    }
    QTextStream in(&f);
    int linea = 0;
    while (!in.atEnd()) {
        const QString s = in.readLine();
        ++linea;
        const int coma = s.indexOf(QLatin1Char(','));
        if (coma < 0) {
            // A blank last line is the file's own end, not a row.
            if (s.trimmed().isEmpty() && in.atEnd()) break;
            l.errores << QStringLiteral("La línea %1 del archivo no tiene dos columnas separadas por coma.").arg(linea);
            continue;
        }
        // Whole-number value of each side: a header or any text reads as 0.
        auto numero = [](const QString& texto) {
            bool ok = false;
            // Read as a double, so "120.0" gives 120 and "120.7" is cut to 120.
            const double d = texto.trimmed().toDouble(&ok);
            return ok ? qint64(d) : qint64(0);
        };
        // "120,450,x" gives the pair 120 and 450; further columns are dropped. A text header gives
        // 0 and 0, which RenumeraEmpleado refuses because the new number is 0.
        l.pares.append({numero(s.left(coma)), numero(s.mid(coma + 1).section(QLatin1Char(','), 0, 0))});
    }
    l.ok = true;
    return l;
}

// Copies the rows to the new number, deletes the old ones if eliminar is set, rebuilds the summary
// and commits, with one transaction around it all. Tables for which SeMueveEnSuLugar holds are
// renamed instead of copied. The work left by an earlier run that kept the old rows is finished in
// a branch of its own.
ResultadoRenumera RenumeraEmpleado(nConnection& c, qint64 viejo, qint64 nuevo, const OpcionesRenumera& o)
{
    ResultadoRenumera r;
    // Looked at before the clash check, because a copy standing beside its original can have the
    // same status and would then be refused as a clash.
    if (nuevo != 0 && viejo != nuevo) {
        // A separate list, since r.omitidas is filled by a second call further down and would
        // otherwise name the tables twice.
        QStringList omitidas;
        const QList<TablaDeEmpleado> tablas = ren_presentes(TablasDeEmpleado(), {&c}, omitidas);
        const EstadoTraspaso e = ren_estadoTraspaso(c, c, viejo, nuevo, tablas);
        if (e == TraspasadoYBorrado || (e == TraspasadoSinBorrar && !o.eliminar)) {
            r.ok = r.yaEstaba = true;
            r.mensaje = QStringLiteral("El empleado %1 ya se había traspasado al número %2.").arg(viejo).arg(nuevo);
            ren_estado(o, QStringLiteral("Traspaso TERMINADO"));
            return r;
        }
        if (e == TraspasadoSinBorrar) {
            // Copied by an earlier run that kept the old rows: only their deletion is left.
            r.yaEstaba = true;
            r.omitidas = omitidas;
            ren_avisaOmitidas(r);
            if (!c.beginTrans()) {
                r.mensaje = QStringLiteral("No se pudo iniciar la transacción: ") + c.lastError().description.trimmed();
                return r;
            }
            bool hecho = ren_paso(o, "borrado");
            // These rows were left under the old number by the earlier run. They must be renamed
            // before ren_borraViejo, which would delete them.
            for (const TablaDeEmpleado& t : tablas) {
                if (!hecho || !SeMueveEnSuLugar(t)) continue;
                hecho = sql::ejecutar(c, QStringLiteral("UPDATE ") + ren_corchetes(t.tabla) + QStringLiteral(" SET ") + ren_corchetes(t.llave)
                                             + QStringLiteral(" = ") + ren_literal(t, nuevo) + QStringLiteral(" WHERE ") + ren_condicion(t, viejo),
                                         {}, ren_donde(QStringLiteral("NuevoTrabajador")))
                        >= 0;
                if (!hecho) r.mensaje = ren_rechazo(viejo, t.tabla, c);
            }
            // The chain stops at the first step that fails, so the commit is reached only when the
            // rename, the deletion and the rebuild have gone through.
            hecho = hecho && ren_borraViejo(c, tablas, viejo, o, r) && ren_paso(o, "resumen") && ren_rehace(c, nuevo, o)
                    && ren_paso(o, "confirmacion") && c.commitTrans();
            if (!hecho) {
                // A failed commit may already have closed the transaction, hence the look at the
                // depth.
                if (c.transactionDepth() > 0) c.rollbackTrans();
                // Steps that set no message of their own, such as a refused rebuild, get a general
                // one.
                if (r.mensaje.isEmpty()) r.mensaje = ren_rechazo(viejo, QStringLiteral("CATALOGO EMPLEADOS"), c);
                return r;
            }
            r.ok = true;
            r.mensaje = QStringLiteral("El empleado %1 ya se había copiado al número %2; se eliminaron sus datos con el número %1.")
                            .arg(viejo)
                            .arg(nuevo);
            ren_estado(o, QStringLiteral("Traspaso TERMINADO"));
            return r;
        }
    }
    if (!ren_puedeSeguir(c, c, viejo, nuevo, r)) return r;
    // The same number (an employee missing from the catalogue finds no clash): nothing to do,
    // and a delete would take the rows themselves.
    if (viejo == nuevo) {
        r.mensaje = QStringLiteral("El número de trabajador de entrada y salida deben ser diferentes");
        return r;
    }
    const QList<TablaDeEmpleado> tablas = ren_presentes(TablasDeEmpleado(), {&c}, r.omitidas);
    ren_avisaOmitidas(r);
    if (!c.beginTrans()) {
        r.mensaje = QStringLiteral("No se pudo iniciar la transacción: ") + c.lastError().description.trimmed();
        return r;
    }
    // Builds the message before the rollback, while lastError still tells of the refusal.
    auto falla = [&](const QString& tabla) {
        r.mensaje = ren_rechazo(viejo, tabla, c);
        c.rollbackTrans();
        return r;
    };
    if (!ren_paso(o, "copia")) return falla(QStringLiteral("CATALOGO EMPLEADOS"));
    for (const TablaDeEmpleado& t : tablas) {
        ren_estado(o, QStringLiteral("Traspasando: ") + t.tabla);
        // Counted before the copy, as the figure the number of inserted rows is held against.
        const qint64 filas = ren_cuenta(c, t, viejo);
        if (filas < 0) return falla(t.tabla);
        if (filas == 0) continue;
        if (SeMueveEnSuLugar(t)) {
            // Its rows are told apart by other columns: they cannot be under both numbers, so
            // they move only when the old number goes.
            if (!o.eliminar) {
                r.avisos << QStringLiteral("Los renglones de la tabla %1 no pueden quedar con los dos números; quedaron con el número %2.")
                                .arg(t.tabla)
                                .arg(viejo);
                continue;
            }
            if (sql::ejecutar(c, QStringLiteral("UPDATE ") + ren_corchetes(t.tabla) + QStringLiteral(" SET ") + ren_corchetes(t.llave)
                                     + QStringLiteral(" = ") + ren_literal(t, nuevo) + QStringLiteral(" WHERE ") + ren_condicion(t, viejo),
                              {}, ren_donde(QStringLiteral("NuevoTrabajador")))
                < 0)
                return falla(t.tabla);
            // Nothing is left under the old number in this table, so the later deletion finds no
            // rows here.
            continue;
        }
        // Copies the columns the table really has and puts the new number in place of the key: for
        // 120 to 450, SELECT 450 for the key column and the other columns as they are, WHERE the
        // key is 120.
        QStringList destino, fuente;
        for (const QString& col : schema::catalogue().existingColumns(c, t.tabla)) {
            destino << ren_corchetes(col);
            fuente << (col.compare(t.llave, Qt::CaseInsensitive) == 0 ? ren_literal(t, nuevo) : ren_corchetes(col));
        }
        // A row whose key the new number already holds stays as it is (the merge of code 3).
        const QString s = QStringLiteral("INSERT INTO ") + ren_corchetes(t.tabla) + QStringLiteral(" (") + destino.join(QLatin1Char(','))
                          + QStringLiteral(") SELECT ") + fuente.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                          + ren_corchetes(t.tabla) + QStringLiteral(" WHERE ") + ren_condicion(t, viejo)
                          + QStringLiteral(" ON CONFLICT DO NOTHING");
        const long n = sql::ejecutar(c, s, {}, ren_donde(QStringLiteral("NuevoTrabajador")));
        if (n < 0) return falla(t.tabla);
        // With a free number nothing may be passed over: the old rows would be lost.
        if (r.choque == SinChoque && n != filas) {
            r.mensaje = QStringLiteral("El empleado %1 no se traspasó: la tabla %2 no admitió %3 de sus renglones. Los datos quedaron como estaban.")
                            .arg(viejo)
                            .arg(t.tabla)
                            .arg(filas - n);
            c.rollbackTrans();
            return r;
        }
    }
    // Deletes only once the tables have been copied, in the same transaction, so a refusal brings
    // back the copied and the renamed rows alike.
    if (o.eliminar && (!ren_paso(o, "borrado") || !ren_borraViejo(c, tablas, viejo, o, r))) {
        c.rollbackTrans();
        return r;
    }
    // Rebuilds after the deletion and before the commit, so the summary is made from the rows as
    // they will stay.
    if (!ren_paso(o, "resumen") || !ren_rehace(c, nuevo, o)) return falla(QStringLiteral("Catalogo Empleados Movimientos"));
    if (!ren_paso(o, "confirmacion") || !c.commitTrans()) {
        r.mensaje = ren_rechazo(viejo, QStringLiteral("CATALOGO EMPLEADOS"), c);
        return r;
    }
    ren_estado(o, QStringLiteral("Traspaso TERMINADO"));
    r.ok = true;
    return r;
}

// The number stays the same and only the database changes. Each side has its own transaction, so
// the target is committed before the source is touched: a stop in between leaves the employee in
// both databases, not in neither, and the next run recognises that state.
ResultadoRenumera TraspasaABase(nConnection& origen, nConnection& destino, qint64 ntrab, const OpcionesRenumera& o)
{
    ResultadoRenumera r;
    // The old rows go (with eliminar) only after the target committed.
    auto borraOrigen = [&](const QList<TablaDeEmpleado>& tablas) {
        // The deletion reports into a result of its own. If it fails, r keeps its ok, because the
        // copy stands, and only the message tells that the employee is now in both databases.
        ResultadoRenumera borrado;
        const bool hecho = ren_paso(o, "borrado") && origen.beginTrans() && ren_borraViejo(origen, tablas, ntrab, o, borrado)
                           && origen.commitTrans();
        if (!hecho) {
            if (origen.transactionDepth() > 0) origen.rollbackTrans();
            r.mensaje = QStringLiteral("El empleado %1 se copió a la otra base de datos, pero sus datos no se pudieron eliminar de esta: quedó en las dos.")
                            .arg(ntrab);
        }
    };
    const QList<TablaDeEmpleado> tablas = ren_presentes(TablasDeEmpleado(), {&origen, &destino}, r.omitidas);
    // Old and new number are the same here; the two connections tell the sides apart.
    if (const EstadoTraspaso e = ren_estadoTraspaso(origen, destino, ntrab, ntrab, tablas); e != SinTraspasar) {
        // An earlier run copied him and was stopped before it ended: only the deletion is left.
        r.ok = r.yaEstaba = true;
        r.mensaje = QStringLiteral("El empleado %1 ya se había traspasado a la otra base de datos.").arg(ntrab);
        if (e == TraspasadoSinBorrar && o.eliminar) borraOrigen(tablas);
        ren_estado(o, QStringLiteral("Traspaso TERMINADO"));
        return r;
    }
    if (!ren_puedeSeguir(origen, destino, ntrab, ntrab, r)) return r;
    ren_avisaOmitidas(r);
    OpcionesCopia copia;
    copia.agregar = true;
    for (const TablaDeEmpleado& t : tablas) {
        copia.tablas << t.tabla;
        // Limits the copy to this employee; without a condition for its table, other employees'
        // rows would be open to copying.
        copia.condiciones.insert(t.tabla, ren_condicion(t, ntrab));
    }
    copia.alEmpezar = [&o](const QString& tabla, qint64) { ren_estado(o, QStringLiteral("Traspasando: ") + tabla); };
    // What the target held of the employee before: a merge adds to it.
    QMap<QString, qint64> antes, fuente;
    // Must be counted before the copy, as the check afterwards compares against these figures.
    for (const TablaDeEmpleado& t : tablas) {
        antes[t.tabla] = ren_cuenta(destino, t, ntrab);
        fuente[t.tabla] = ren_cuenta(origen, t, ntrab);
    }

    if (!destino.beginTrans()) {
        r.mensaje = QStringLiteral("No se pudo iniciar la transacción en la base de destino: ") + destino.lastError().description.trimmed();
        return r;
    }
    // The argument is built before the call, so a reason taken from lastError is read before the
    // rollback.
    auto deshace = [&](const QString& mensaje) {
        destino.rollbackTrans();
        r.mensaje = mensaje;
        return r;
    };
    if (!ren_paso(o, "copia")) return deshace(QStringLiteral("El empleado %1 no se traspasó.").arg(ntrab));
    const ResultadoCopia copiado = copiaTablas(origen, destino, copia);
    if (!copiado.ok)
        return deshace(QStringLiteral("El empleado %1 no se traspasó: %2").arg(ntrab).arg(copiado.mensaje));
    ren_estado(o, QStringLiteral("Verificando: ") + destino.databaseName());
    QStringList diferentes;
    // The comparison of contents makes sense only when the target held nobody under this number;
    // after a merge the two sides may rightly differ.
    if (r.choque == SinChoque) diferentes = verificaCopia(origen, destino, copia).diferentes();
    for (const TablaDeEmpleado& t : tablas) {
        // Every row added is there beside the target's own; only a merge passes rows over, and
        // only those the employee already has there.
        const qint64 copiadas = copiado.filas.value(t.tabla);
        // In a merge, rows may be passed over only where the key includes the employee. In the
        // other tables a passed-over row met a key that may belong to someone else, so there the
        // full count is required.
        const bool completa = (r.choque == MismoNombre && !SeMueveEnSuLugar(t)) || copiadas == fuente.value(t.tabla);
        // With 2 rows there before and 5 copied, the target must now hold 7. In a merge that
        // copied 4 of the 5, 6 is right. The last test keeps a table from being named twice.
        if ((!completa || ren_cuenta(destino, t, ntrab) != antes.value(t.tabla) + copiadas) && !diferentes.contains(t.tabla))
            diferentes << t.tabla;
    }
    if (!diferentes.isEmpty())
        return deshace(QStringLiteral("El empleado %1 no se traspasó: la copia no coincide con el origen en %2. Los datos quedaron como estaban.")
                           .arg(ntrab)
                           .arg(diferentes.join(QStringLiteral(", "))));
    // The rebuild works on the target, before its commit, so a failure leaves the target as it
    // was.
    if (!ren_paso(o, "resumen") || !ren_rehace(destino, ntrab, o))
        return deshace(ren_rechazo(ntrab, QStringLiteral("CATALOGO EMPLEADOS"), destino));
    if (!ren_paso(o, "confirmacion")) return deshace(QStringLiteral("El empleado %1 no se traspasó.").arg(ntrab));
    if (!destino.commitTrans()) {
        r.mensaje = ren_rechazo(ntrab, QStringLiteral("CATALOGO EMPLEADOS"), destino);
        return r;
    }
    // Set before the deletion, which does not change it.
    r.ok = true;
    // Only now that the target holds the employee for good.
    if (o.eliminar) borraOrigen(tablas);
    ren_estado(o, QStringLiteral("Traspaso TERMINADO"));
    return r;
}

// Gives viejo's rows the number nuevo by renaming the keys, with no copy to compare and no rebuild
// of the summary. It runs in one transaction, so a refusal at one table undoes the earlier ones.
ResultadoRenumera Generar(nConnection& c, qint64 viejo, qint64 nuevo, const std::function<void(int)>& avance)
{
    ResultadoRenumera r;
    // The first pass below deletes what is stored under nuevo, so it must not run for a number
    // that has an employee.
    if (nombreDesc(c, nuevo).existe) {
        r.mensaje = QStringLiteral("El empleado al que quiere traspasar ya existe.");
        return r;
    }
    auto paso = [&](int valor) {
        if (avance) avance(valor);
    };
    paso(1);
    const QList<TablaDeEmpleado> tablas = ren_presentes(TablasTraspasaE(), {&c}, r.omitidas);
    ren_avisaOmitidas(r);
    if (!c.beginTrans()) {
        r.mensaje = QStringLiteral("No se pudo iniciar la transacción: ") + c.lastError().description.trimmed();
        return r;
    }
    int valor = 0;
    // Pass 0 clears rows left under the new number in the listed tables; pass 1 renames the old
    // ones. Doing the deletions first keeps such leftovers from colliding with the renamed keys.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const TablaDeEmpleado& t : tablas) {
            const QString llave = ren_corchetes(t.llave);
            const QString s = vuelta == 0
                                  ? QStringLiteral("DELETE FROM ") + ren_corchetes(t.tabla) + QStringLiteral(" WHERE ") + llave + QStringLiteral(" = ?")
                                  : QStringLiteral("UPDATE ") + ren_corchetes(t.tabla) + QStringLiteral(" SET ") + llave
                                        + QStringLiteral(" = ? WHERE ") + llave + QStringLiteral(" = ?");
            // The values follow the order of the question marks: in the UPDATE the new number
            // comes first, then the old. ren_valor binds text for the tables that keep the number
            // as text.
            const QVariantList p = vuelta == 0 ? QVariantList{ren_valor(t, nuevo)} : QVariantList{ren_valor(t, nuevo), ren_valor(t, viejo)};
            if (sql::ejecutar(c, s, p, sql::Donde(QStringLiteral("UT_TRASPASAE"), QStringLiteral("Generar"), QString(), false)) < 0) {
                r.mensaje = ren_rechazo(viejo, t.tabla, c);
                c.rollbackTrans();
                return r;
            }
            // With the ten tables present, the two passes bring the value to 100; 165 is reported
            // only after the commit.
            paso(valor += 5);
        }
    }
    if (!c.commitTrans()) {
        r.mensaje = ren_rechazo(viejo, QStringLiteral("CATALOGO EMPLEADOS"), c);
        return r;
    }
    paso(165);
    r.ok = true;
    return r;
}

} // namespace kv::maintenance
