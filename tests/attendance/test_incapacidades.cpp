// Medical incapacities: the code tables and kind rules, the overlap and series checks, the save
// and delete with their day-row marks, audit and process-log rows, and the deletion key.
#include "test_incapacidades_fixture.h"

#include "core/RutinasAsistencia.h"
#include "core/Sql.h"

namespace kvinc {

namespace {

// Keeps only the shown texts, in list order, so a case checks the entries and their order
// together. The two trailing spaces that some control texts carry stay in and have to match.
QStringList textos(const QList<Entrada>& l)
{
    QStringList out;
    for (const Entrada& e : l) out << e.texto;
    return out;
}

} // namespace

// Each look-up has a quiet answer for what it doesn't know: code to text gives an empty string,
// text to code gives 0. A caller can't tell an unknown secuela text from the real entry "0
// Ninguna".
TEST(IncapacidadCodigos, LookUpsAndShownTexts)
{
    // Kind text <-> code, in both editions' lists.
    EXPECT_EQ(BuscarTipoInc(7), QStringLiteral("Inc. x Enf. Gral. > 4 días"));
    // Kind 10 is in the second list but not in the one used when no list is passed, so the same
    // code can have a text or none.
    EXPECT_EQ(BuscarTipoInc(10), QString());
    EXPECT_EQ(BuscarTipoInc(10, tiposZeltamora()), QStringLiteral("Sin clasificar"));
    // The kind text is matched without regard to outer spaces or letter case.
    EXPECT_EQ(RegresaIndex(QStringLiteral("  inc. de trayecto ")), 5);
    EXPECT_EQ(RegresaIndex(QString()), 0);
    EXPECT_EQ(RegresaIndex(QStringLiteral("Enf. no profesional")), 0);
    EXPECT_EQ(RegresaIndex(QStringLiteral("Enf. no profesional"), tiposZeltamora()), 3);

    // The text depends on kind and code together. Code 0 reads "0 Ninguna" for kind 2 but nothing
    // for kind 1, which does show 5; kind 3 shows nothing even for 4, and 12 has no text under
    // kind 2.
    const struct {
        int tipo, codigo;
        const char* texto;
    } sec[] = {{3, 4, ""}, {1, 0, ""}, {7, 0, ""}, {11, 0, ""}, {2, 0, "0 Ninguna"}, {1, 5, "5 Recaída"}, {2, 12, ""}};
    for (const auto& c : sec) EXPECT_EQ(Secuela(c.tipo, c.codigo), QString::fromUtf8(c.texto)) << c.tipo << "/" << c.codigo;
    EXPECT_EQ(CONTROL(9), QStringLiteral("9 Postnatal"));
    EXPECT_EQ(CONTROL(10), QString());
    EXPECT_EQ(RegresaIndexControl(QStringLiteral("4 Alta médica o ST-2  ")), 4);
    EXPECT_EQ(RegresaIndexSecuela(QStringLiteral("4 Defunción")), 4);
    // Unlike the kind look-up, this one doesn't trim: a single trailing space loses the match and
    // the answer falls to 0.
    EXPECT_EQ(RegresaIndexSecuela(QStringLiteral("4 Defunción ")), 0);
}

// The two enabled flags depend on the kind alone, while the control list comes from the key that
// claveControl makes of kind and secuela. Kind 2 shows it: secuela 1 offers four controls, secuela
// 4 just one.
TEST(IncapacidadCodigos, KindRulesAndControlLists)
{
    const struct {
        int tipo, secuela;
        bool conSecuela, conControl;
        QStringList controles;
    } casos[] = {
        {2, 4, true, true, {"6 Defunción o ST-3  "}},
        {2, 1, true, true, {"1 Única", "2 Inicial", "3 Subsecuente", "4 Alta médica o ST-2  "}},
        {1, 0, false, true, {"7 Prenatal", "8 Enlace", "9 Postnatal"}},
        {3, 9, false, true, {"1 Única", "2 Inicial", "3 Subsecuente", "4 Alta médica o ST-2  "}},
        {6, 0, true, true, {"0 Ninguna"}},
        {5, 3, true, true, {"5 Valuación o ST-3  "}},
        {4, 2, false, false, {}},
        {11, 7, false, false, {"5 Valuación o ST-3  "}},
    };
    // The list is checked apart from the flag because the two can differ: kind 11 has its control
    // disabled and still gets the ST-3 entry, while kind 4 is disabled with an empty list.
    for (const auto& c : casos) {
        EXPECT_EQ(secuelaHabilitada(c.tipo), c.conSecuela) << c.tipo;
        EXPECT_EQ(controlHabilitado(c.tipo), c.conControl) << c.tipo;
        EXPECT_EQ(textos(LlenarListaControl(claveControl(c.tipo, c.secuela))), c.controles) << c.tipo << "/" << c.secuela;
    }
    // A key that has no list gives an empty one, not a default choice.
    EXPECT_TRUE(LlenarListaControl(15).isEmpty());
}

TEST(IncapacidadCodigos, PayrollKindAndDateNumber)
{
    // Pairs of captured kind and payroll kind. The two numberings cross (1 becomes 3, 3 becomes
    // 1), so one can't stand in for the other. Kinds 10 and 0 have no payroll kind and give 0.
    const int tipos[][2] = {{1, 3}, {2, 4}, {3, 1}, {4, 7}, {5, 5}, {6, 6}, {7, 2}, {11, 11}, {10, 0}, {0, 0}};
    for (const auto& t : tipos) EXPECT_EQ(tipoNomina(t[0]), t[1]) << t[0];
    // Day, month and two-digit year run together: 15 * 10000 + 3 * 100 + 24 = 150324. A day under
    // 10 leaves five digits, and since the day leads, these numbers don't sort by date.
    EXPECT_EQ(date2Num(QDate(2024, 3, 15)), 150324);
    EXPECT_EQ(date2Num(QDate(2024, 3, 5)), 50324);
    EXPECT_EQ(date2Num(QDate(2000, 12, 31)), 311200);
    // Both the database's zero date and a null QDate give 0, which no real date can produce
    // because its day is at least 1.
    EXPECT_EQ(date2Num(Sql::zeroDate()), 0);
    EXPECT_EQ(date2Num(QDate()), 0);
}

// Both checks return an Aviso in which an empty text means no objection. The text and the refusal
// are separate: a start date can bring a message and still be accepted.
TEST(IncapacidadChequeos, StartDateAndDaysAgainstOtherRows)
{
    // Another incapacity from 10 to 14 March, captured on 9 March.
    const QList<Periodo> otros{{QDate(2024, 3, 9), QDate(2024, 3, 10), 5}};
    const QString cap = QStringLiteral("09/03/2024");
    // Only an equal start, the 10th, is refused; the last day (14) and a day inside (12) just
    // warn. The 9th passes although the other row was captured then: the capture date serves the
    // message, not the comparison.
    const struct {
        int dia;
        const char* inicio;
        bool rechaza;
    } inicios[] = {
        {10, "La fecha de inicio coincide con la fecha de inicio de la incapacidad capturada el día ", true},
        {14, "La fecha de inicio coincide con la fecha final de la incapacidad capturadad el día ", false},
        {12, "La fecha de aplicación está dentro de los días de incapacidad capturadas el día ", false},
        {9, "", false},
        {15, "", false},
    };
    for (const auto& c : inicios) {
        const Aviso a = validaInicio(otros, QDate(2024, 3, c.dia));
        const QString esperado = *c.inicio ? QString::fromUtf8(c.inicio) + cap + QStringLiteral(". Por favor verifique.") : QString();
        EXPECT_EQ(a.texto, esperado) << c.dia;
        EXPECT_EQ(a.rechaza, c.rechaza) << c.dia;
    }
    // The last day is start + days - 1. From the 8th, 3 days end on the 10th and 7 on the 14th,
    // both within the other row; 8 days reach the 15th and enclose it; 2 days end on the 9th, just
    // before it.
    const struct {
        int dia;
        double dias;
        const char* texto;
    } dias[] = {
        {8, 3, "La fecha final está dentro de los días de la incapacidad capturaron el día "},
        {8, 7, "La fecha final está dentro de los días de la incapacidad capturaron el día "},
        {8, 8, "Algunos días de la incapacidad también se incluyen en la incapacidad capturada el día "},
        {10, 9, "Algunos días de la incapacidad también se incluyen en la incapacidad capturada el día "},
        {8, 2, ""},
        {15, 30, ""},
    };
    for (const auto& c : dias) {
        const Aviso a = validaDias(otros, QDate(2024, 3, c.dia), c.dias);
        EXPECT_EQ(a.texto, *c.texto ? QString::fromUtf8(c.texto) + cap + QStringLiteral(". Por favor verifique.") : QString())
            << c.dia << "+" << c.dias;
        // Unlike the start check, this one refuses whenever it has a text.
        EXPECT_EQ(a.rechaza, *c.texto != 0);
    }
}

TEST_P(IncapacidadTest, NewRowStoresMarksAuditsAndLogs)
{
    // Gives the 11th a day row beforehand, so one save meets both cases: the 10th and 12th have to
    // be created, the 11th updated.
    diaCero(7, 11);
    Fila f = nueva(d(9), d(10), 3);
    const QDateTime momento(d(20), QTime(9, 30));
    ASSERT_TRUE(grabar(7, f, momento, true, Opciones()));
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"));
    ASSERT_FALSE(rs.eof());
    // The end date is inclusive: the 10th plus 3 days minus 1 is the 12th.
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAFIN")), d(12));
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_TIPOMOVTO")), 1);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_USUARIO")), 1);
    // A first save leaves the modified date at zero even though a moment is passed in; the later
    // change is what fills it.
    EXPECT_TRUE(Sql::isZeroDate(rs.toDate(QStringLiteral("REG_MODIFICADO"))));
    rs = nRecordset(); // read: the saves below write on this connection
    // Created day rows carry the pay mark on the start date too; the existing day row is marked.
    EXPECT_EQ(marcas(7, 9, 13), (QStringList{"-", "1/1", "1/0", "1/0", "-"}));
    // A new entry is audited once, as 57, although several change flags are set on the row.
    EXPECT_EQ(auditoria(7), QList<int>{57});
    // This process-log row goes with the fourth argument of grabar being true; the second save
    // passes false and the count stays at 1.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 13 AND INFO4 = 7"), 1);
    // grabar also updates the Fila it is given: after a successful save it holds the stored start
    // and end as the previous ones, and the change flag is down.
    EXPECT_EQ(f.inicioPrevio, d(10));
    EXPECT_EQ(f.finPrevio, d(12));
    EXPECT_FALSE(f.cDias);

    // Read again and changed: the save moment, audit 54 only, and no second log row when not the first.
    f.marcaM = true;
    f.dias = 5;
    f.cDias = true;
    ASSERT_TRUE(grabar(7, f, momento.addSecs(60), false, Opciones()));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT REG_DIAS FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7")).toDouble(), 5.0);
    EXPECT_EQ(nConnection::toDateTime(cnn().scalar(QStringLiteral("SELECT REG_MODIFICADO FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"))),
              momento.addSecs(60));
    EXPECT_EQ(auditoria(7), (QList<int>{57, 54}));
    // Five days from the 10th end on the 14th, so the 13th and 14th gain marks while the pay mark
    // stays on the start day alone.
    EXPECT_EQ(marcas(7, 9, 15), (QStringList{"-", "1/1", "1/0", "1/0", "1/0", "1/0", "-"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 13"), 1);
}

TEST_P(IncapacidadTest, ChangingStartOrDaysMovesTheMarks)
{
    Fila f = nueva(d(9), d(10), 5);
    ASSERT_TRUE(grabar(7, f, QDateTime(d(20), QTime(9, 0)), true, Opciones()));
    // Shortened from 5 to 3 days: days 4 and 5 released, the rest kept.
    f.dias = 3;
    f.cDias = f.marcaM = true;
    ASSERT_TRUE(grabar(7, f, QDateTime(d(20), QTime(9, 1)), false, Opciones()));
    EXPECT_EQ(marcas(7, 10, 14), (QStringList{"1/1", "1/0", "1/0", "0/0", "0/0"}));
    // Moved to start on the 11th: the stored row of the 10th goes, the pay mark moves.
    f.inicio = d(11);
    f.cInicio = true;
    ASSERT_TRUE(grabar(7, f, QDateTime(d(20), QTime(9, 2)), false, Opciones()));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT REG_FECHAAPLI FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7")).toDate(), d(11));
    // Three days from the 11th end on the 13th, so that day, released by the shortening, is marked
    // again. Released days read "0/0" and not "-" because their day rows stay.
    EXPECT_EQ(marcas(7, 10, 14), (QStringList{"0/0", "1/1", "1/0", "1/0", "0/0"}));
    // The change of days is audited as 54 and the change of start as 53. The list is sorted by
    // date before kind, so 53 comes last because its save was later.
    EXPECT_EQ(auditoria(7), (QList<int>{57, 54, 53}));
}

TEST_P(IncapacidadTest, DeletingOneIncapacityKeepsTheOthers)
{
    // Two certificates captured the same day, and a third starting on the last day of the first.
    Fila a = nueva(d(9), d(10), 3), b = nueva(d(9), d(20), 2), c = nueva(d(12), d(12), 3);
    ASSERT_TRUE(grabar(7, a, QDateTime(d(9), QTime(8, 0)), true, Opciones()));
    ASSERT_TRUE(grabar(7, b, QDateTime(d(9), QTime(8, 1)), false, Opciones()));
    ASSERT_TRUE(grabar(7, c, QDateTime(d(12), QTime(8, 0)), false, Opciones()));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"), 3) << "both same-day rows are kept";

    // The capture date alone would also fit the certificate of the 20th, so the start date has to
    // take part in choosing the row.
    ASSERT_TRUE(borrar(7, d(9), d(10), 3, Opciones()));
    // The certificate of the 20th (same capture date) stays, and so does the 12th's mark and pay.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"), 2);
    // Only the 10th and 11th belonged to the deleted row alone. Clearing its whole range would
    // take the 12th from the row that starts there.
    EXPECT_EQ(marcas(7, 10, 14), (QStringList{"0/0", "0/0", "1/1", "1/0", "1/0"}));
    EXPECT_EQ(marcas(7, 20, 21), (QStringList{"1/1", "1/0"}));
    EXPECT_EQ(auditoria(7).last(), 93);

    // Deleting an incapacity whose days have no day rows creates none.
    guardada(8, d(1), d(2), 2);
    ASSERT_TRUE(borrar(8, d(1), d(2), 2, Opciones()));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 8"), 0);
}

TEST_P(IncapacidadTest, AFailedSaveLeavesNothingHalfWritten)
{
    // The audit table refuses the employee's rows: entry and marks roll back with it.
    rechaza(QStringLiteral("MOVIMIENTOS AUDITORIA"), QStringLiteral("AUD_EMPCVE"), 7);
    Fila f = nueva(d(9), d(10), 3);
    EXPECT_FALSE(grabar(7, f, QDateTime(d(9), QTime(8, 0)), true, Opciones()));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos]"), 0);
    EXPECT_TRUE(f.cDias) << "the row stays unsaved";
    // The previous start is still invalid, so the row isn't taken for one already stored and can
    // be saved again.
    EXPECT_FALSE(f.inicioPrevio.isValid());
}

TEST_P(IncapacidadTest, SeriesNumberLookUpBindsItsValue)
{
    // The quotes are part of the stored series number, so it is found only if the whole text is
    // compared as a value.
    guardada(8, d(1), d(2), 2, QStringLiteral("X' OR '1'='1"));
    const Aviso a = validaSerie(QStringLiteral("X' OR '1'='1"), 7, d(9), d(10), {}, {});
    EXPECT_TRUE(a.rechaza);
    EXPECT_EQ(a.texto, QStringLiteral("El número de serie que está capturando ya existe en otra incapacidad para el empleado 8 capturada el "
                                      "día 01/03/2024."));
    // A quote-laden text that matches nothing finds nothing (and breaks no statement).
    EXPECT_FALSE(validaSerie(QStringLiteral("Z' OR 1=1 --"), 7, d(9), d(10), {}, {}).rechaza);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // The row itself is not a duplicate of itself; another row of the grid is.
    EXPECT_FALSE(validaSerie(QStringLiteral("X' OR '1'='1"), 8, d(1), d(2), {}, {}).rechaza);
    // The last two arguments run side by side: the period in one belongs to the series in the
    // other. "S1 " matches "S1", so trailing spaces don't count, and the message takes the capture
    // date of that period.
    const Aviso g = validaSerie(QStringLiteral("S1"), 7, d(9), d(10), {{d(5), d(5), 1}}, {QStringLiteral("S1 ")});
    EXPECT_TRUE(g.rechaza);
    EXPECT_EQ(g.texto, QStringLiteral("El número de serie que está capturando ya existe en otra incapacidad para este empleado capturada el "
                                      "día 05/03/2024."));
}

TEST_P(IncapacidadTest, DeletionKeyOfTheApprover)
{
    // User 30 is created without a password; he becomes the approver at the end of the test.
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
                        "USUARIOBLOCK) VALUES (30, 'OTRO', 0, '', '', '', '', 0)"));
    // Defaults: approver 24, users from 20 on need the key.
    const struct {
        int usuario;
        bool pide;
    } quien[] = {{5, false}, {19, false}, {20, true}, {24, false}, {25, true}};
    // The approver himself is exempt: 24 is above the threshold of 20 and isn't asked, while 20
    // and 25 are.
    for (const auto& c : quien) EXPECT_EQ(requiereClave(c.usuario), c.pide) << c.usuario;
    // No approver: refused whatever is typed.
    EXPECT_FALSE(claveAutorizada(QString()));
    EXPECT_FALSE(claveAutorizada(QStringLiteral("x")));
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
                        "USUARIOBLOCK) VALUES (24, 'AUTORIZA', 0, '', '', '', '', 0)"));
    EXPECT_FALSE(claveAutorizada(QString())) << "an approver without password refuses";
    ASSERT_TRUE(tUsuarios::GuardaClave(24, QStringLiteral("Llave-24")));
    EXPECT_TRUE(claveAutorizada(QStringLiteral("Llave-24")));
    // The password is compared with letter case.
    EXPECT_FALSE(claveAutorizada(QStringLiteral("llave-24")));
    // Settings move the approver and the threshold.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("INC_AUTORIZA"), QStringLiteral("30")));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("INC_USRCLAVE"), QStringLiteral("10")));
    // With the threshold at 10 and user 30 as approver, 12 now needs the key, 24 loses his
    // exemption and 30 gains it.
    EXPECT_TRUE(requiereClave(12));
    EXPECT_TRUE(requiereClave(24));
    EXPECT_FALSE(requiereClave(30));
    // The password of the former approver stops working, since the key is checked against the user
    // the setting names now.
    EXPECT_FALSE(claveAutorizada(QStringLiteral("Llave-24")));
}

KV_DB_TEST_SUITE(IncapacidadTest);

} // namespace kvinc
