/*
 * Copies one employee's additional data into typed members, querying the database on each call. A
 * failed query is repeated for as long as the user chooses to retry, and the members are filled
 * only once a row has come back.
 */
#include "core/tbEmpleadosAD.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

bool tbEmpleadosAD::Buscar(long empleado)
{
    // Clearing comes before the query so that both false results, an error not retried and an
    // employee without a row, leave nothing of the employee read before.
    Limpiar();
    const QString sql = QStringLiteral("select * from [CATALOGO EMPLEADOS DATOS ADICIONALES] where ANTRAB=%1").arg(empleado);
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tbEmpleadosAD"), QStringLiteral("Buscar"), sql) != kv::vbRetry) return false;
    }
    if (rs.eof()) return false;
    auto t = [&rs](const char* c) { return rs.text(QLatin1String(c)); };
    auto n = [&rs](const char* c) { return int(rs.toLong(QLatin1String(c))); };
    auto d = [&rs](const char* c) { return rs.toDouble(QLatin1String(c)); };
    ANTRAB = long(rs.toLong(QStringLiteral("ANTRAB")));
    ATALL1 = t("ATALL1"); ATALL2 = t("ATALL2"); ATALL3 = t("ATALL3");
    EdoCivil = t("EdoCivil"); TEL = t("TEL");
    ABENN1 = t("ABENN1"); ABENN2 = t("ABENN2"); ABENN3 = t("ABENN3"); ABENN4 = t("ABENN4"); ABENN5 = t("ABENN5");
    ABENP1 = d("ABENP1"); ABENP2 = d("ABENP2"); ABENP3 = d("ABENP3"); ABENP4 = d("ABENP4"); ABENP5 = d("ABENP5");
    AMUNI = t("AMUNI"); APADRE = t("APADRE"); DISPON1 = t("DISPON1"); AMADRE = t("AMADRE"); DISPON2 = t("DISPON2");
    Via = n("Via");
    ACALLE = t("ACALLE"); Numero = t("Numero"); ACOL = t("ACOL"); Municipio = t("Municipio"); APOB = t("APOB");
    Estado = n("Estado");
    ACODP = t("ACODP");
    TIPOVIVIENDA = n("TIPOVIVIENDA");
    Piso = t("Piso"); DEPARTAMENTO = t("DEPARTAMENTO");
    return true;
}
