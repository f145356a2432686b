// Employee rows from payroll into [CATALOGO EMPLEADOS]: a new employee gets the payroll data and
// the attendance defaults; an existing one has its payroll columns refreshed, guarded by the
// name/social-security conflict and the company test.
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"
#include "payroll/sync/ConversionNomina.h"
#include "payroll/sync/EscritorTablas.h"

namespace kv::payroll {

namespace {

// Edition that offers "Reemplazar claves existentes" and inserts employees not validated.
constexpr int kFilasEdicionClaves = 34;

using F = Forma;

// One form serves for comparing, updating and inserting. A column that needs different forms, such
// as NDISP1 to NDISP10, is built directly instead.
ColumnaNomina empCol(const char* c, int campo, Forma f)
{
    return {QString::fromLatin1(c), campo, f, f, f, 0, {}};
}

// Columns refreshed on update, in order, after the company test (the name, the repairs, the
// payroll shift and the company number are handled beside them).
const QList<ColumnaNomina>& empleadoRefresco()
{
    // Built once, on the first call; later calls return the same list.
    static const QList<ColumnaNomina> l = [] {
        QList<ColumnaNomina> r;
        r << empCol("NPUESTO_DESC", 4, F::Texto) << empCol("NAFIL", 5, F::Texto) << empCol("NDEP", 6, F::Numero);
        return r;
    }();
    return l;
}

// These columns follow the company number in the update. Field 31 is read neither here nor for a
// new row, so the numbering jumps from 30 to 32.
const QList<ColumnaNomina>& empleadoRefrescoResto()
{
    static const QList<ColumnaNomina> l = [] {
        QList<ColumnaNomina> r;
        r << empCol("NVIGENTE", 7, F::Bandera) << empCol("NRFC", 8, F::Texto) << empCol("NFECA", 9, F::Fecha)
          << empCol("nCL", 10, F::Numero) << empCol("NNOMI", 11, F::Numero) << empCol("NPUESTO_NO", 12, F::Numero)
          << empCol("nfnacimiento", 13, F::Fecha) << empCol("NSDO", 14, F::Numero) << empCol("NIMSS_MOVTOS", 15, F::Texto)
          << empCol("NPROPS", 16, F::Numero) << empCol("numf", 17, F::Numero) << empCol("NCURP", 18, F::Texto)
          << empCol("NSM", 19, F::Numero) << empCol("NPUESTO_E", 20, F::Texto) << empCol("NEMPFECA", 21, F::Fecha)
          << empCol("NEMPFECB", 22, F::Fecha);
        // NDISP1 to NDISP5 come from fields 23 to 27: compared as plain text, written through
        // conv::relleno30.
        for (int i = 1; i <= 5; ++i)
            r << ColumnaNomina{QStringLiteral("NDISP%1").arg(i), 22 + i, F::Texto, F::Relleno30, F::Relleno30, 0, {}};
        r << empCol("NFECANT", 28, F::Fecha) << empCol("NFECV", 29, F::Fecha) << empCol("NCONTRATISTA", 30, F::Numero)
          << empCol("NSEXO", 32, F::Texto) << empCol("NENTNAC", 33, F::Texto) << empCol("MOVTOS", 34, F::Texto)
          << empCol("NDATOS_ADICIONALES", 35, F::Texto);
        // NDISP6 to NDISP10 come from fields 36 to 40, so the offset is 30 here and not 22.
        for (int i = 6; i <= 10; ++i)
            r << ColumnaNomina{QStringLiteral("NDISP%1").arg(i), 30 + i, F::Texto, F::Relleno30, F::Relleno30, 0, {}};
        return r;
    }();
    return l;
}

} // namespace

// Picks the card number from the field chosen in campoTarjeta. An invalid QVariant means that no
// source applies: the update then skips the card repair and a new row stores 0.
QVariant EscritorTablas::tarjeta(const QStringList& fila) const
{
    // Choices 1 to 5 read the same fields as NDISP1 to NDISP5; choice 3, for example, reads field
    // 25.
    if (campoTarjeta >= 1 && campoTarjeta <= 5) return conv::numero(campo(fila, 22 + campoTarjeta));
    if (campoTarjeta >= 6 && campoTarjeta <= 10) return conv::numero(campo(fila, 30 + campoTarjeta));
    // Without a chosen field, this edition uses the employee number itself as the card number.
    if (Insta::swEmpresa == Insta::kEdicion403) return conv::numero(campo(fila, 0));
    return {};
}

// Settles whether the stored employee may be touched, first by name and social-security number,
// then by company, and only then collects differences by column position. Either test can return
// early, leaving the stored row unchanged. Differences and repairs go out together in a single
// call to actualiza.
void EscritorTablas::actualizaEmpleado(const QStringList& fila, QVector<QVariant>& g)
{
    const QString nombre = campo(fila, 1);
    const QString nss = campo(fila, 5);
    const QString movtos = campo(fila, 15);
    const QString numero = QString::number(qint64(conv::numero(campo(fila, 0))));
    const int pNom = pos(QStringLiteral("NNOM"));
    const int pAfil = pos(QStringLiteral("NAFIL"));
    const int pImss = pos(QStringLiteral("NIMSS_MOVTOS"));
    const QVariant& gNom = g[pNom];
    // A null stored name does not count as different, so it starts neither the conflict test nor a
    // change of name.
    const bool nombreDistinto = !gNom.isNull() && gNom.toString() != nombre;

    // 1. Another person under this number: the newer social-security movement decides.
    if (nombreDistinto && !g[pAfil].isNull() && g[pAfil].toString() != nss) {
        // Thrown before any counter or message changes, so the row leaves no half-reported
        // conflict behind.
        if (g[pImss].isNull()) throw FalloFila(QStringLiteral("Uso no válido de Null (NIMSS_MOVTOS)"));
        // Both dates start equal, so when keys are being replaced or either movement text is
        // blank, the test below is false and the update goes on.
        QDate guardada = Sql::zeroDate(), nueva = Sql::zeroDate();
        const QString sm = g[pImss].toString();
        if (!reemplazarClaves && !sm.trimmed().isEmpty() && !movtos.trimmed().isEmpty()) {
            // Skips the type letter and takes the six date characters: "A150324" gives "150324".
            guardada = RutinasAsistencia::Str2Date6(sm.mid(1, 6));
            nueva = RutinasAsistencia::Str2Date6(movtos.mid(1, 6));
        }
        // Counted whichever person wins, so a row can add to errores here and to actualizados
        // further down.
        ++contadores.errores;
        // Strictly older loses; with equal dates the incoming employee takes over the number.
        if (nueva < guardada) {
            errores << QStringLiteral("El empleado %1 %2 ya existe en esta BD con otro nombre y otro NSS: '%3'").arg(numero, nombre, nss);
            return;
        }
        errores << QStringLiteral("El empleado %1 %2 ya existe en esta BD, el cual fue actualizado por otro empleado  %3 "
                                  "con fechas de movimientos más recientes : '%4'")
                       .arg(numero, gNom.toString(), nombre, nss);
    }

    // 3. Company test: an employee kept by another payroll company with a newer history stays
    // as stored, name included (writing the name alone would mix two people's data).
    const int pEmp = pos(QStringLiteral("NEMP"));
    // A null converts to 0 and would pass as equal when empresa is 0, hence the separate null
    // test.
    if (g[pEmp].toLongLong() != empresa || g[pEmp].isNull()) {
        const QDate guardada = conv::cabezaMovimientos(g[pImss].toString());
        const QDate nueva = conv::cabezaMovimientos(movtos);
        // The 0 becomes 1 only after the comparison above has used it, and it stays 1 for the
        // following rows because empresa belongs to the writer.
        if (empresa == 0) empresa = 1;
        if (nueva < guardada) return;
    } else if (empresa == 0) {
        empresa = 1;
    }

    // Kept apart because repairs alone must not count as an update.
    QHash<int, QVariant> cambios, reparaciones;
    // 2. The name.
    if (nombreDistinto) cambios.insert(pNom, nombre);
    auto compara = [&](const ColumnaNomina& c) {
        const int p = pos(c.columna);
        if (difiere(c, g[p], fila)) cambios.insert(p, almacenado(p, valor(c, c.escribir, fila)));
    };
    compara(empCol("NCCTO", 2, F::Numero));
    // A shift of zero or less from payroll leaves the stored NTURNONOMI alone.
    const double turnoNomina = conv::numero(campo(fila, 3));
    if (turnoNomina > 0) compara(empCol("NTURNONOMI", 3, F::Numero));
    // Fills only a stored zero; a null or any other number is kept, and an invalid new value is
    // ignored.
    const auto repara = [&](const char* col, const QVariant& v) {
        const int p = pos(QString::fromLatin1(col));
        if (!g[p].isNull() && g[p].toDouble() == 0 && v.isValid()) reparaciones.insert(p, almacenado(p, v));
    };
    // Payroll's shift goes to NTURNONOMI; NTURNO is touched on update only to turn 0 into 1.
    repara("NTURNO", 1);
    repara("NTRABNOM", conv::numero(campo(fila, 0)));
    repara("NNTAR", tarjeta(fila));
    for (const auto& c : empleadoRefresco()) compara(c);
    // Uses empresa after the adjustment above: a stored 0 with empresa 0 passes the company test
    // as equal, empresa becomes 1, and NEMP is then changed to 1.
    if (!g[pEmp].isNull() && g[pEmp].toLongLong() != empresa) cambios.insert(pEmp, qint64(empresa));
    const bool edicionSinDatos = Insta::swEmpresa == Insta::kEdicionZeltamora;
    for (const auto& c : empleadoRefrescoResto()) {
        if (edicionSinDatos && c.columna == QLatin1String("NDATOS_ADICIONALES")) continue;
        compara(c);
    }
    if (!cambios.isEmpty()) {
        // The repaired columns are not among the compared ones, so this merge overwrites no
        // change.
        for (auto it = reparaciones.begin(); it != reparaciones.end(); ++it) cambios.insert(it.key(), it.value());
        actualiza(g, cambios);
        ++contadores.actualizados;
    } else if (!reparaciones.isEmpty()) {
        // The repairs alone are saved without counting the row as updated.
        actualiza(g, reparaciones);
    }
}

// Builds the row in memory and returns it without saving. It starts from filaVacia and places
// values by column name, so the order of the calls need not follow the table's.
QVector<QVariant> EscritorTablas::nuevoEmpleado(const QStringList& fila)
{
    QVector<QVariant> v = filaVacia();
    auto pon = [&](const char* col, const QVariant& valorCampo) {
        const int p = pos(QString::fromLatin1(col));
        v[p] = almacenado(p, valorCampo);
    };
    // The temporary column only carries the field number and form to valor; nothing is compared
    // for a new row.
    auto de = [&](const char* col, int campoFila, Forma f) {
        pon(col, valor(empCol(col, campoFila, f), f, fila));
    };
    const QVariant cero(0);
    de("NTRAB", 0, F::Numero);
    de("NNOM", 1, F::Texto);
    de("NTRABNOM", 0, F::Numero);
    de("NCCTO", 2, F::Numero);
    // Field 3 fills both NTURNO and NTURNONOMI here, while later updates refresh only the second.
    de("NTURNO", 3, F::Numero);
    de("NPUESTO_DESC", 4, F::Texto);
    de("NAFIL", 5, F::Texto);
    de("NDEP", 6, F::Numero);
    const QVariant t = tarjeta(fila);
    // A card stored as 0 can still be filled by the repair in a later update, once a source for it
    // applies.
    pon("NNTAR", t.isValid() ? t : cero);
    pon("NEMP", empresa);
    de("NVIGENTE", 7, F::Bandera);
    de("NRFC", 8, F::Texto);
    de("NFECA", 9, F::Fecha);
    de("nCL", 10, F::Numero);
    de("NNOMI", 11, F::Numero);
    de("NPUESTO_NO", 12, F::Numero);
    de("nfnacimiento", 13, F::Fecha);
    de("NSDO", 14, F::Numero);
    for (const char* c : {"nsup1", "nsup2", "nsup3"}) pon(c, cero);
    for (const char* c : {"DESCANSOLUNES", "DESCANSOMARTES", "DESCANSOMIERCOLES", "DESCANSOJUEVES", "DESCANSOVIERNES",
                          "DESCANSOSABADO", "DESCANSODOMINGO"})
        pon(c, false);
    pon("ACTUALIZACION", Sql::zeroDate());
    pon("Usuario", Usuario().USER_ID);
    de("NIMSS_MOVTOS", 15, F::Texto);
    de("NPROPS", 16, F::Numero);
    de("numf", 17, F::Numero);
    de("NCURP", 18, F::Texto);
    de("NSM", 19, F::Numero);
    de("NPUESTO_E", 20, F::Texto);
    // This date and NEMPFECB, NFECANT and NFECV are inserted as text, though the update list
    // handles them with Forma::Fecha; the two forms are set separately.
    de("NEMPFECA", 21, F::FechaTexto);
    de("NEMPFECB", 22, F::FechaTexto);
    for (int i = 1; i <= 5; ++i) {
        // The named QByteArray keeps the characters alive while de uses the pointer.
        const QByteArray c = QStringLiteral("NDISP%1").arg(i).toLatin1();
        de(c.constData(), 22 + i, F::Relleno30);
    }
    de("NFECANT", 28, F::FechaTexto);
    de("NFECV", 29, F::FechaTexto);
    de("NCONTRATISTA", 30, F::Numero);
    de("NSEXO", 32, F::Texto);
    de("NENTNAC", 33, F::Texto);
    de("MOVTOS", 34, F::Texto);
    pon("NMOD_USUARIO", cero);
    pon("NMOD_FECHA", Sql::zeroDate());
    // True only in the edition that inserts employees as not validated.
    pon("NNOVALIDAR", Insta::swEmpresa == kFilasEdicionClaves);
    pon("NDIASDESC", QStringLiteral("NNNNNNN"));
    de("NTURNONOMI", 3, F::Numero);
    pon("NTERMINAL", cero);
    pon("ngrupos", QString());
    pon("OPCDIAS", QString());
    pon("NTURNO2", cero);
    pon("NTURNO3", cero);
    // Matches the update, which skips this column in the same edition, so payroll's field 35 never
    // reaches it there.
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) pon("NDATOS_ADICIONALES", QString());
    else de("NDATOS_ADICIONALES", 35, F::Texto);
    for (int i = 6; i <= 10; ++i) {
        const QByteArray c = QStringLiteral("NDISP%1").arg(i).toLatin1();
        de(c.constData(), 30 + i, F::Relleno30);
    }
    return v;
}

} // namespace kv::payroll
