// Payroll rows per table: employees (conflicts, company test, repairs, card number), cost
// centres, concepts, additional data and company settings.
#include "SyncFixture.h"

#include "core/Insta.h"
#include "core/Sql.h"
#include "core/tCatConceptos.h"
#include "core/tConfigEmpresa.h"
#include "payroll/sync/EscritorTablas.h"

using kv::payroll::EscritorTablas;

namespace {

// A payroll employee row of 41 fields.
QStringList filaSyncEmpleado(int n, const QString& nombre, const QString& nss, const QString& imss)
{
    // Positions not assigned below stay null strings: 10 to 12, 16, 17, 19, 30 and 31. Callers
    // change single fields of the returned copy by index, so a value is tied to its column by
    // position alone; field 2, for example, is read back as NCCTO.
    QStringList f(41);
    f[0] = QString::number(n);
    f[1] = nombre;
    f[2] = QStringLiteral("3");
    f[3] = QStringLiteral("2");
    f[4] = QStringLiteral("OPERADOR");
    f[5] = nss;
    f[6] = QStringLiteral("4");
    f[7] = QStringLiteral("1");
    f[8] = QStringLiteral("RFC");
    // Day first: the import must store this as 1 February 2019, which the first test reads back
    // from NFECA.
    f[9] = QStringLiteral("01/02/2019");
    f[13] = QStringLiteral("15/06/1990");
    f[14] = QStringLiteral("350.5");
    // One letter, then day, month and two-digit year: A150320 is a movement of 15 March 2020. The
    // conflict and company tests vary this field to make a row older or newer than the stored one.
    f[15] = imss;
    for (int i : {21, 22, 28, 29}) f[i] = QStringLiteral("30/12/1899"); // the payroll's "no date"
    // The spare fields come padded to 30, as stored: a shorter one counts as changed at every import.
    for (int i = 23; i <= 27; ++i) f[i] = QStringLiteral("D%1").arg(i - 22).leftJustified(30);
    f[20] = QStringLiteral("0");
    // An empty text is stored as one blank, which then differs from the empty field.
    f[18] = QStringLiteral("CURP");
    f[32] = QStringLiteral("F");
    f[35] = QStringLiteral("X");
    f[33] = QStringLiteral("14");
    // Gives 106 for field 36 up to 110 for field 40, so a value found in the wrong column can be
    // told apart.
    for (int i = 36; i <= 40; ++i) f[i] = QStringLiteral("%1").arg(100 + i - 30).leftJustified(30);
    f[34] = QStringLiteral("A010219");
    return f;
}

} // namespace

// Tests push rows through an EscritorTablas and read the tables back with SQL. A writer lasts for
// one run, so its counts start afresh, while the stored rows stay for the rest of the test. That
// is how a test stores an employee first and then imports a changed row over it.
class FilasSyncTest : public kvtest::SyncTest {
protected:
    // Copied out of the writer after termina, because the writer itself is local to escribe and
    // gone when it returns.
    struct ContadoresCapt {
        long insertados, actualizados, errores;
    };
    // Writes rows into the employee file as one table of a run.
    ContadoresCapt escribe(const QList<QStringList>& filas, int empresa = 1, bool reemplazar = false, int tarjeta = 0)
    {
        // The options go in before Tabla opens the table, and the counts and errors are read after
        // termina has closed it. Keep that order when adding an option.
        EscritorTablas e;
        e.empresa = empresa;
        e.reemplazarClaves = reemplazar;
        e.campoTarjeta = tarjeta;
        e.Tabla(QStringLiteral("[CATALOGO EMPLEADOS]"), false);
        // The result of InsertaDatos is dropped, so a refused row does not stop the ones after it.
        // Callers see the refusal through the counts, the error list or the message boxes.
        for (const auto& f : filas) e.InsertaDatos(f);
        e.termina();
        errores = e.errores;
        return {e.contadores.insertados, e.contadores.actualizados, e.contadores.errores};
    }
    QString emp(const char* col, int n = 10)
    {
        // A column name cannot be bound as a parameter, so it is pasted into the SQL; pass
        // literals only. The value comes back as text with its padding kept, and numeric columns
        // need converting in the assertion.
        return valor(QStringLiteral("SELECT %1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = %2").arg(QLatin1String(col)).arg(n)).toString();
    }
    // Error list of the latest escribe call. The next call overwrites it, so check it before
    // writing again.
    QStringList errores;
};

TEST_P(FilasSyncTest, EmpleadoNuevoConValoresDeAsistencia)
{
    auto f = filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"));
    f[37] = QStringLiteral("7788").leftJustified(30); // NDISP7
    // Card field 7 points at NDISP7, which sits at position 37 of the row. Its text, 7788 padded
    // to 30, must arrive in NNTAR as the number 7788.
    const auto c = escribe({f}, 0, false, 7);
    EXPECT_EQ(c.insertados, 1);
    EXPECT_EQ(emp("NNOM"), QStringLiteral("ANA"));
    EXPECT_EQ(emp("NEMP").toInt(), 0); // the file road inserts company 0
    EXPECT_EQ(emp("NNTAR").toLongLong(), 7788);
    // No field of the row carries this text: it is a value the insert fills in by itself.
    EXPECT_EQ(emp("NDIASDESC"), QStringLiteral("NNNNNNN"));
    EXPECT_EQ(emp("NDISP1"), QStringLiteral("D1").leftJustified(30));
    EXPECT_EQ(emp("NTRABNOM").toLongLong(), 10);
    EXPECT_EQ(nConnection::toDateTime(valor(QStringLiteral("SELECT NFECA FROM [CATALOGO EMPLEADOS]"))).date(), QDate(2019, 2, 1));
    EXPECT_EQ(nConnection::toDateTime(valor(QStringLiteral("SELECT NEMPFECA FROM [CATALOGO EMPLEADOS]"))).date(), Sql::zeroDate());
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT NSDO FROM [CATALOGO EMPLEADOS]")).toDouble(), 350.5);
}

// Editions: 34 inserts employees not validated; 403 takes the card from the employee number;
// 751 leaves the additional-data text alone (empty on insert, untouched on update).
TEST_P(FilasSyncTest, EdicionesDelEmpleado)
{
    // Edition 0 is the plain behaviour the other three are compared with. For 751 the expected
    // single blank is the stored form of an empty text, so neither the X of the insert nor the Y
    // of the update may reach the column.
    const struct {
        qint16 edicion;
        const char* novalidar;
        long tarjeta;
        const char* datosNuevo;
        const char* datosActualizado;
    } casos[] = {
        {0, "0", 0, "X", "Y"},
        {34, "1", 0, "X", "Y"},
        {403, "0", 10, "X", "Y"},
        {751, "0", 0, " ", " "},
    };
    // The edition is a static shared by the whole test program, so it is put back after the loop.
    // The loop uses EXPECT and not ASSERT: a failed ASSERT would return early, skip the restore
    // and leave its edition to the tests that follow.
    const qint16 antes = Insta::swEmpresa;
    for (const auto& c : casos) {
        Insta::swEmpresa = c.edicion;
        // With the table empty, the first escribe of a case takes the insert path and the second
        // one, for the same number, the update path.
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        auto f = filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"));
        escribe({f});
        EXPECT_EQ(emp("NNOVALIDAR").toInt(), QByteArray(c.novalidar).toInt()) << c.edicion;
        EXPECT_EQ(emp("NNTAR").toLongLong(), c.tarjeta) << c.edicion;
        EXPECT_EQ(emp("NDATOS_ADICIONALES"), QString::fromLatin1(c.datosNuevo)) << c.edicion;
        f[35] = QStringLiteral("Y");
        escribe({f});
        EXPECT_EQ(emp("NDATOS_ADICIONALES"), QString::fromLatin1(c.datosActualizado)) << c.edicion;
    }
    Insta::swEmpresa = antes;
}

// Stored: ANA, NSS 111, newest movement 15/03/2020, company 1.
TEST_P(FilasSyncTest, ConflictoDeNombreYNss)
{
    // A conflict needs both the name and the NSS to differ; sharing one of them is a plain update.
    // In a conflict the movement dates decide: 1 January 2020 is older than the stored 15 March,
    // so the row is refused. An equal date or an empty history lets the row in, and so does the
    // replace option in spite of the older date. A conflict is counted and listed as an error even
    // when the row gets in.
    const struct {
        const char* caso;
        const char* nombre;
        const char* nss;
        const char* imss;
        bool reemplazar;
        long errores;
        const char* mensaje; // start of the listed text, empty for none
        const char* nombreFinal;
    } casos[] = {
        {"mismo nombre", "ANA", "999", "A010120", false, 0, "", "ANA"},
        {"mismo NSS", "LUIS", "111", "A010120", false, 0, "", "LUIS"},
        {"movimiento anterior", "LUIS", "222", "A010120", false, 1,
         "El empleado 10 LUIS ya existe en esta BD con otro nombre y otro NSS: '222'", "ANA"},
        {"movimiento igual", "LUIS", "222", "A150320", false, 1,
         "El empleado 10 ANA ya existe en esta BD, el cual fue actualizado por otro empleado  LUIS con fechas de movimientos "
         "más recientes : '222'", "LUIS"},
        {"historia vacía", "LUIS", "222", "", false, 1, "El empleado 10 ANA ya existe en esta BD, el cual", "LUIS"},
        {"opción marcada", "LUIS", "222", "A010120", true, 1, "El empleado 10 ANA ya existe en esta BD, el cual", "LUIS"},
    };
    for (const auto& c : casos) {
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        escribe({filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"))});
        auto f = filaSyncEmpleado(10, QString::fromUtf8(c.nombre), QString::fromUtf8(c.nss), QString::fromUtf8(c.imss));
        // Changes the cost centre from 3 to 8 as a marker of whether the row was written. The name
        // cannot tell in the first case, where it is ANA before and after.
        f[2] = QStringLiteral("8");
        const auto r = escribe({f}, 1, c.reemplazar);
        EXPECT_EQ(r.errores, c.errores) << c.caso << " " << boxes().prompts().join(QStringLiteral("/")).toStdString();
        if (*c.mensaje) {
            // Must be an ASSERT, since first() on an empty list is not allowed.
            ASSERT_EQ(errores.size(), 1) << c.caso;
            EXPECT_TRUE(errores.first().startsWith(QString::fromUtf8(c.mensaje))) << c.caso << " : " << errores.first().toStdString();
        } else {
            EXPECT_TRUE(errores.isEmpty()) << c.caso;
        }
        EXPECT_EQ(emp("NNOM"), QString::fromUtf8(c.nombreFinal)) << c.caso;
        // False for one case alone, the older movement: it ends as ANA with one error. The case
        // with the same name also ends as ANA, but with no error, so it counts as changed.
        const bool cambiado = QString::fromUtf8(c.nombreFinal) != QLatin1String("ANA") || c.errores == 0;
        EXPECT_EQ(emp("NCCTO").toInt(), cambiado ? 8 : 3) << c.caso;
        EXPECT_EQ(r.actualizados, cambiado ? 1 : 0) << c.caso;
    }
}

// An employee kept by another payroll company with a newer history keeps everything, its name
// included; with an older one it passes to the company being imported.
TEST_P(FilasSyncTest, PruebaDeEmpresa)
{
    // The flag says whether the stored row, dated 15 March 2020, is the newer one. Against 1
    // January it wins and nothing changes; against 1 April it loses, and name, company and centre
    // all change. The NSS stays 111 in both rounds, so the name and NSS conflict does not come
    // into play.
    for (const bool masReciente : {true, false}) {
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        escribe({filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"))}, 2);
        auto f = filaSyncEmpleado(10, QStringLiteral("ANA MARIA"), QStringLiteral("111"),
                                  masReciente ? QStringLiteral("A010120") : QStringLiteral("A010420"));
        f[2] = QStringLiteral("8");
        const auto r = escribe({f}, 1);
        EXPECT_EQ(emp("NNOM"), masReciente ? QStringLiteral("ANA") : QStringLiteral("ANA MARIA")) << masReciente;
        EXPECT_EQ(emp("NEMP").toInt(), masReciente ? 2 : 1) << masReciente;
        EXPECT_EQ(emp("NCCTO").toInt(), masReciente ? 3 : 8) << masReciente;
        EXPECT_EQ(r.actualizados, masReciente ? 0 : 1) << masReciente;
    }
}

TEST_P(FilasSyncTest, ReparacionesSinContar)
{
    const auto f = filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"));
    escribe({f});
    // Damages two columns behind the import's back. The same row imported again must bring them
    // back to 1 and 10 while the update count stays 0. This works because the padded fields of the
    // row compare equal to the stored ones; any real difference would count as an update.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 0, NTRABNOM = 0"));
    const auto r = escribe({f});
    EXPECT_EQ(r.actualizados, 0);
    EXPECT_EQ(emp("NTURNO").toInt(), 1);
    EXPECT_EQ(emp("NTRABNOM").toInt(), 10);
}

TEST_P(FilasSyncTest, EmpleadoConFechaMalaFallaSinCambiar)
{
    escribe({filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"))});
    auto f = filaSyncEmpleado(10, QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("A150320"));
    // The good change of centre travels with the bad date. NCCTO still being 3 afterwards shows
    // that the row is refused as a whole and not field by field.
    f[2] = QStringLiteral("8");
    f[13] = QStringLiteral("sin fecha");
    // Employee 11 comes after the bad row and must still be inserted: one failure does not end the
    // table.
    const auto r = escribe({f, filaSyncEmpleado(11, QStringLiteral("EVA"), QStringLiteral("5"), QString())});
    EXPECT_EQ(r.actualizados, 0);
    EXPECT_EQ(r.insertados, 1);
    EXPECT_EQ(emp("NCCTO").toInt(), 3);
    EXPECT_EQ(boxes().prompts().size(), 1);
    // A short row fails too.
    const auto corta = escribe({QStringList{QStringLiteral("12"), QStringLiteral("X")}});
    // Two fields out of 41. This comes after the check on the boxes, so what it may show does not
    // disturb that count of one.
    EXPECT_EQ(corta.insertados, 0);
}

// Stored centre "1", payroll "01": the text walk stops before "1", the number test finds it:
// the stored centre is updated and "01" inserted beside it.
TEST_P(FilasSyncTest, CentrosDeCostoPorTextoYNumero)
{
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, NIVEL) VALUES ('1', 'UNO', 1)"));
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, NIVEL) VALUES ('2 05', 'DOS CINCO', 2)"));
    EscritorTablas e;
    ASSERT_EQ(e.Tabla(QStringLiteral("[CATALOGO CENTROS DE COSTOS]"), false), 7);
    // Rows can also be given as one text split at the bars. Field 0 is the code, 6 the name and 8
    // the level, as the reads below confirm.
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("01|a|b|c|d|e|PRIMERO|f|1")));
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("2 05|a|b|c|d|e|DOS CINCO|f|3")));
    e.termina();
    // Row "01" counts twice, as the insert of "01" and the update of "1". Row "2 05" adds the
    // second update through its level, which goes from 2 to 3.
    EXPECT_EQ(e.contadores.insertados, 1);
    EXPECT_EQ(e.contadores.actualizados, 2);
    const QString sel = QStringLiteral("SELECT %1 FROM [Catalogo Centros de Costos] WHERE CCTO_ID = '%2'");
    EXPECT_EQ(valor(sel.arg(QStringLiteral("ICDNOM"), QStringLiteral("1"))).toString(), QStringLiteral("PRIMERO"));
    EXPECT_EQ(valor(sel.arg(QStringLiteral("ICDNOM"), QStringLiteral("01"))).toString(), QStringLiteral("PRIMERO"));
    // None of the nine values of the row lands in this column; the insert stores one blank.
    EXPECT_EQ(valor(sel.arg(QStringLiteral("CTURNOS2"), QStringLiteral("01"))).toString(), QStringLiteral(" "));
    EXPECT_EQ(valor(sel.arg(QStringLiteral("NIVEL"), QStringLiteral("2 05"))).toInt(), 3);
}

TEST_P(FilasSyncTest, ConceptosYSusBanderas)
{
    QStringList f(30, QStringLiteral("x"));
    f[0] = QStringLiteral("5");
    f[1] = QStringLiteral("1");
    f[2] = f[3] = f[11] = f[27] = QStringLiteral("0");
    // Text lengths are chosen to pass the limits: these 35 letters must end as 30 in ICCTAA, while
    // the 45 of the name are expected back whole.
    f[7] = QString(35, QLatin1Char('A'));
    f[19] = QString(45, QLatin1Char('N'));
    f[21] = QStringLiteral("50");
    f[22] = QStringLiteral("1");
    f[26] = QStringLiteral("S");
    f[28] = f[29] = QStringLiteral("0");
    // The first round inserts concept 5 and the second updates it. Apart from the emptied flag the
    // row is the same, so that flag is what causes the update, and it must then read as false.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EscritorTablas e;
        e.Tabla(QStringLiteral("[CATALOGO CONCEPTOS]"), false);
        if (vuelta == 1) f[22] = QString(); // an empty flag against a stored true
        EXPECT_TRUE(e.InsertaDatos(f));
        e.termina();
        EXPECT_EQ(vuelta == 0 ? e.contadores.insertados : e.contadores.actualizados, 1) << vuelta;
        tCatConceptos cat;
        ASSERT_TRUE(cat.Leer());
        // Cut to 40 only when an update finds the name changed.
        EXPECT_EQ(cat.ICNOM(5), f[19]) << vuelta;
        EXPECT_EQ(cat.ICPDIA(5), vuelta == 0) << vuelta;
        EXPECT_EQ(cat.ICPAGV(5), QStringLiteral("50"));
        EXPECT_EQ(cat.ICVACA(5), QStringLiteral("S"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ICCTAA FROM [CATALOGO CONCEPTOS]")).toString(), QString(30, QLatin1Char('A')));
    // Together the two counts show that the second round updated the concept in place: one row for
    // number 5 and none besides it.
    EXPECT_EQ(Sql::SqlCount(QStringLiteral("CATALOGO CONCEPTOS"), QStringLiteral("IDCONC = 5")), 1);
    EXPECT_EQ(Sql::SqlCount(QStringLiteral("CATALOGO CONCEPTOS")), 1);
}

TEST_P(FilasSyncTest, DatosAdicionalesIgualesNoCuentan)
{
    QStringList f(36, QStringLiteral("t"));
    f[0] = QStringLiteral("10");
    // These positions go to columns that take numbers, where the filler "t" would be refused;
    // field 19 needs a date for the same reason.
    for (int i : {12, 13, 14, 15, 16, 27, 29, 33, 35}) f[i] = QStringLiteral("2");
    f[19] = QStringLiteral("03/04/1980");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EscritorTablas e;
        e.Tabla(QStringLiteral("[CATALOGO EMPLEADOS DATOS ADICIONALES]"), false);
        EXPECT_TRUE(e.InsertaDatos(f));
        e.termina();
        // Adding both counters proves that the second, identical pass neither inserts nor updates.
        EXPECT_EQ(e.contadores.insertados + e.contadores.actualizados, vuelta == 0 ? 1 : 0) << vuelta;
    }
    // A beneficiary share that is no number: compared as 0 against the stored 2, refused by the column.
    f[14] = QStringLiteral("abc");
    EscritorTablas e;
    e.Tabla(QStringLiteral("[CATALOGO EMPLEADOS DATOS ADICIONALES]"), false);
    EXPECT_FALSE(e.InsertaDatos(f));
    e.termina();
}

TEST_P(FilasSyncTest, ConfiguracionPorLargoDeFila)
{
    // The import writes settings only if the table already holds a row, as
    // ConfiguracionVaciaNoSeEscribe shows. This dummy row opens the way.
    exec(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('X', '1')"));
    // The length of the row decides what its fields mean from 6 on. Field 6 is DISP1 in a row of
    // 18, both IP_ANIO and IGEANO in a row of 9 or 8, and IGEDIAS in a row of 7. The DISP names
    // follow text order, so field 7 is DISP10 and field 8 is DISP2.
    const struct {
        int campos;
        QStringList ids; // written from field 6 on, in order
        QList<int> deCampo;
    } casos[] = {
        {18, {"DISP1", "DISP10", "DISP2", "DISP9", "IGEANO", "IGEDIAS"}, {6, 7, 8, 15, 16, 17}},
        {9, {"IP_ANIO", "IGEANO", "IGEDIAS", "ITPTIP"}, {6, 6, 7, 8}},
        {8, {"IP_ANIO", "IGEANO", "IGEDIAS"}, {6, 6, 7}},
        {7, {"IGEDIAS"}, {6}},
    };
    for (const auto& c : casos) {
        QStringList f;
        // The value names the row length and the position, such as V9_6. The table is not emptied
        // between cases, so a value left by an earlier one cannot pass for a fresh write.
        for (int i = 0; i < c.campos; ++i) f << QStringLiteral("V%1_%2").arg(c.campos).arg(i);
        f[1] = f[3] = QString();
        EscritorTablas e;
        ASSERT_EQ(e.Tabla(QStringLiteral("[CONFIGURACION DE EMPRESA]"), false), 14);
        EXPECT_TRUE(e.InsertaDatos(f));
        e.termina();
        // The count is 3 for the four lengths alike, so it is no measure of how many settings a
        // row wrote.
        EXPECT_EQ(e.contadores.insertados, 3) << c.campos;
        const auto leer = [&](const QString& id) {
            return valor(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = '%1'").arg(id)).toString();
        };
        EXPECT_EQ(leer(QStringLiteral("CCDP_FMTO")), f[5]) << c.campos;
        // One of the two fields emptied above: an empty text is stored as one blank.
        EXPECT_EQ(leer(QStringLiteral("CATADIC2")), QStringLiteral(" ")) << c.campos;
        for (int i = 0; i < c.ids.size(); ++i) EXPECT_EQ(leer(c.ids[i]), f[c.deCampo[i]]) << c.campos << " " << c.ids[i].toStdString();
    }
    // Fewer than seven fields: the first six are written, then the row fails.
    EscritorTablas e;
    e.Tabla(QStringLiteral("[CONFIGURACION DE EMPRESA]"), false);
    EXPECT_FALSE(e.InsertaDatos(QStringLiteral("a|b|c|d|e|f")));
    e.termina();
}

TEST_P(FilasSyncTest, ConfiguracionVaciaNoSeEscribe)
{
    exec(QStringLiteral("DELETE FROM [Configuracion de Empresa]"));
    EscritorTablas e;
    e.Tabla(QStringLiteral("[CONFIGURACION DE EMPRESA]"), false);
    // The row is accepted although nothing is written: an empty settings table is no failure.
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("a|b|c|d|e|f|g")));
    e.termina();
    EXPECT_EQ(e.contadores.insertados, 0);
    EXPECT_EQ(contar(QStringLiteral("Configuracion de Empresa")), 0);
}

KV_DB_TEST_SUITE(FilasSyncTest);
