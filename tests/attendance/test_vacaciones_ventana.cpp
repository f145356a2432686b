// The vacation capture window over a company database: the employee it reopens on, his lines
// and vacations, deleting a row, and what a user without access to his payroll may do.
#include "HorasFixture.h"
#include "attendance/PRO_CAPVACA.h"
#include "attendance/VentanaVacaciones.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "core/MsgBox.h"
#include "core/XlsxWriter.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace CV = CapturaVacaciones;
using namespace kvtest;

class VacacionesVentana : public HorasTest {
protected:
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        NewModule::shared().gCnn = &cnn(); // the record bar reads through it
        m_alta = QDate::currentDate().addYears(-2).addDays(-3);
        empleado(10, QStringLiteral("NNOMI=1;NCL=2;NEMPFECA=") + Sql::sqlDate(m_alta));
        empleado(20, QStringLiteral("NNOMI=2;NCCTO=1;NDEP=1"));
        exec(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPVDIAS1) VALUES "
                            "(2, 'Planta', '6,25      8,25      10,25')"));
        QString error;
        ASSERT_TRUE(CV::grabar(10, nullptr, vacacion(QDate(2023, 12, 27), QDate(2024, 1, 2)), error));
        ASSERT_TRUE(CV::grabar(10, nullptr, vacacion(QDate(2024, 5, 6), QDate(2024, 5, 8)), error));
        ASSERT_TRUE(CV::grabar(20, nullptr, vacacion(QDate(2024, 5, 6), QDate(2024, 5, 8)), error));
        RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    }
    void TearDown() override
    {
        NewModule::shared().gCnn = nullptr;
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    // Whether the focus is in the box t.
    static bool en(nText* t)
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == t || t->isAncestorOf(f));
    }
    // Shows w active at 1366 by 768 and starts the capture of a new row, the focus in its
    // "Fecha inicio"; next Monday is the start the tests type.
    static void capturaNueva(PRO_CAPVACA& w)
    {
        w.resize(1366, 768);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const long fila = w.nGrid2->Rows();
        w.nGrid2->setFocus();
        w.nGrid2->setRow(fila);
        ASSERT_TRUE(w.nGrid2->RequestEdit(fila));
        QTRY_VERIFY(en(w.nText2[1]));
    }
    static QDate proximoLunes() { return QDate::currentDate().addDays(8 - QDate::currentDate().dayOfWeek()); }
    static CV::Vacacion vacacion(QDate ini, QDate fin)
    {
        CV::Vacacion v;
        v.fecha = v.fpag = ini;
        v.ffin = fin;
        v.dias = double(ini.daysTo(fin) + 1);
        return v;
    }
    QDate m_alta;
};

// It reopens on the employee shown last, with his seniority and entitlement and one empty row
// after his vacations; the current-year switch narrows the grid; another employee shows his cost
// centre and department by name; closing keeps the employee.
TEST_P(VacacionesVentana, ReopensOnTheLastEmployee)
{
    {
        PRO_CAPVACA w;
        EXPECT_EQ(w.empleado(), 10);
        EXPECT_EQ(w.nLabel3->Caption(), QStringLiteral("PEREZ LOPEZ JUAN10"));
        EXPECT_EQ(w.lblAnt->Caption(), CV::textoAntiguedad(CV::calculaAntiguedad(m_alta, Sql::zeroDate(), Sql::zeroDate(),
                                                                                 QDate::currentDate())));
        EXPECT_EQ(w.lblDiasVacaciones->Caption(), QStringLiteral("Le corresponden 8 días de vacaciones."));
        EXPECT_EQ(w.nGrid2->Rows(), 3);
        EXPECT_EQ(w.nGrid2->TextMatrix(1, PRO_CAPVACA::ColInicio).toString(), QStringLiteral("27/12/2023"));
        EXPECT_TRUE(w.nGrid2->AllowEdit());
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
        ConfigEmpresa().Leer(true);
        w.nCheck3->setValue(true);
        emit w.nCheck3->Click();
        EXPECT_EQ(w.nGrid2->Rows(), 2);
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOY")), QStringLiteral("1"));
        w.cargarEmpleado(20);
        // his place with the catalogue's names
        EXPECT_EQ(w.lblCtos->Caption(), QStringLiteral("CCtos.: 001 PLANTA"));
        EXPECT_EQ(w.lblDepto->Caption(), QStringLiteral("Depto.: 001 A"));
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")), QStringLiteral("20"));
}

// Deleting a row asks first; on OK the vacation and its marks go. A user who does not handle the
// employee's payroll sees him but can neither edit, delete nor re-mark.
TEST_P(VacacionesVentana, DeleteAsksAndNeedsAccess)
{
    const auto marcas = [this](long emp) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = %1 AND REG_ESVAC > 0").arg(emp));
    };
    {
        PRO_CAPVACA w;
        boxes().queue(kv::vbCancel);
        EXPECT_FALSE(w.borrarRenglon(2));
        EXPECT_EQ(CV::cargar(10).size(), 2);
        boxes().queue(kv::vbOK);
        EXPECT_TRUE(w.borrarRenglon(2));
        EXPECT_EQ(CV::cargar(10).size(), 1);
        EXPECT_EQ(marcas(10), 7);
    }
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("20"));
    PRO_CAPVACA w;
    EXPECT_EQ(w.empleado(), 20);
    EXPECT_FALSE(w.nGrid2->AllowEdit());
    EXPECT_FALSE(w.nButton2->isEnabled());
    boxes().clear();
    boxes().queue(kv::vbOK);
    EXPECT_FALSE(w.borrarRenglon(1));
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("No tiene permisos para modificar datos de este empleado."));
    EXPECT_EQ(CV::cargar(20).size(), 1);
    EXPECT_EQ(marcas(20), 3);
}

// The record bar moves through the employees and the window follows it (lines and vacations of
// the employee read); a typed employee moves the bar, so its next record is the one after him.
// Print asks for the verification listing by its program id; the calendar fills Sundays in bold.
// The book's name typed in the import panel is no edit of the employee's vacations: the record
// bar stays at rest while it is typed and after the import, which shows the rows it stored.
TEST_P(VacacionesVentana, TypingTheBookToImportLeavesTheBarAtRest)
{
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
    {
        XlsxWriter x(libro);
        ASSERT_TRUE(x.addSheet());
        const QVariantList filas[] = {{QStringLiteral("Empleado"), QStringLiteral("Inicio"), QStringLiteral("Fin"), QStringLiteral("7mo")},
                                      {10, QDate(2024, 9, 2), QDate(2024, 9, 4), 0, 3}};
        int r = 1;
        for (const QVariantList& f : filas) {
            for (int c = 0; c < f.size(); ++c) ASSERT_TRUE(x.setCell(r, c + 1, f[c]));
            ++r;
        }
        ASSERT_TRUE(x.save());
    }
    PRO_CAPVACA w;
    w.resize(1366, 768);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.empleado(), 10);
    const long antes = w.nGrid2->Rows();
    QTest::mouseClick(w.nButton3, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(w.Frame3->isVisible());
    ASSERT_TRUE(kvtest::teclea(w.nText4, libro));
    EXPECT_EQ(w.nText4->Text().toString(), libro);
    EXPECT_FALSE(w.nBarra1->Modificado()) << "typing the book's name";
    boxes().clear();
    boxes().queue(kv::vbYes);
    QTest::mouseClick(w.nButton7, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes().prompts().size(), 2) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("¿Desea importar las vacaciones?"));
    EXPECT_TRUE(boxes().prompts().at(1).startsWith(QStringLiteral("Proceso terminado, se importaron 1 registros.")))
        << boxes().prompts().at(1).toStdString();
    EXPECT_FALSE(w.nBarra1->Modificado()) << "after the import";
    EXPECT_EQ(w.nGrid2->Rows(), antes + 1) << "the imported vacation is shown";
}

TEST_P(VacacionesVentana, RecordBarPrintAndCalendar)
{
    PRO_CAPVACA w;
    ASSERT_EQ(w.empleado(), 10);
    EXPECT_EQ(w.nBarra1->Registro(), 10);
    w.nBarra1->MoveNext();
    EXPECT_EQ(w.empleado(), 20);
    EXPECT_EQ(w.nLabel3->Caption(), QStringLiteral("PEREZ LOPEZ JUAN20"));
    EXPECT_EQ(w.nGrid2->Rows(), 2);
    w.nBarra1->MovePrevious();
    EXPECT_EQ(w.empleado(), 10);
    EXPECT_EQ(w.nGrid2->Rows(), 3);
    w.cargarEmpleado(20);
    EXPECT_EQ(w.nBarra1->Registro(), 20);
    w.nBarra1->MovePrevious();
    EXPECT_EQ(w.empleado(), 10);
    EXPECT_FALSE(w.nBarra1->EnableBaja());

    QStringList pedidos;
    mEngine::Registrar(QStringLiteral("REP_VACACIONES"), [&pedidos]() -> QWidget* {
        pedidos << QStringLiteral("REP_VACACIONES");
        return nullptr;
    });
    emit w.nBarra1->Imprimir();
    mEngine::Registrar(QStringLiteral("REP_VACACIONES"), nullptr);
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("REP_VACACIONES")});
    boxes().clear();
    emit w.nBarra1->Imprimir(); // not registered: nothing opens, the user is told
    EXPECT_EQ(boxes().prompts().value(0),
              QStringLiteral("El programa \"Verificador de vacaciones\" (REP_VACACIONES) no está disponible."));

    // The calendar shows the current month from the opening, then the month of the vacation
    // selected, with that month's days under their weekdays; "Calendario" fills it again.
    QTableWidget* fg1 = w.calendario.fg1;
    const auto mes = [&] {
        QStringList dias;
        for (int r = 0; r < fg1->rowCount(); ++r)
            for (int c = 0; c < fg1->columnCount(); ++c)
                if (const QTableWidgetItem* it = fg1->item(r, c)) dias << QStringLiteral("%1@%2,%3").arg(it->text()).arg(r).arg(c);
        return dias;
    };
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(w.calendario.Frame1->Caption(), RutinasAsistencia::Mes2Str(hoy.month()) + QLatin1Char(' ') + QString::number(hoy.year()));
    EXPECT_EQ(mes().size(), hoy.daysInMonth());
    struct Caso {
        long fila;
        const char* titulo;
        QStringList primeroYUltimo; // day 1 and the last day with their cells (row, Sunday = column 0)
    } casos[] = {
        {1, "Diciembre 2023", {QStringLiteral("1@0,5"), QStringLiteral("31@5,0")}}, // Friday 1, Sunday 31
        {2, "Mayo 2024", {QStringLiteral("1@0,3"), QStringLiteral("31@4,5")}},     // Wednesday 1, Friday 31
    };
    for (const Caso& c : casos) {
        long fila = c.fila;
        emit w.nGrid2->Click(fila);
        for (const char* cuando : {"selected", "Calendario"}) {
            if (QByteArray(cuando) == "Calendario") emit w.calendario.Command1->Click();
            EXPECT_EQ(w.calendario.Frame1->Caption(), QString::fromUtf8(c.titulo)) << cuando;
            const QStringList dias = mes();
            ASSERT_FALSE(dias.isEmpty()) << cuando;
            EXPECT_EQ((QStringList{dias.first(), dias.last()}), c.primeroYUltimo) << c.titulo << cuando;
            EXPECT_EQ(dias.size(), 31) << cuando;
            EXPECT_TRUE(fg1->item(1, 0)->font().bold()) << cuando; // Sundays in bold
            EXPECT_FALSE(fg1->item(1, 1)->font().bold()) << cuando;
        }
    }
}

// A vacation saved shows at once in the change log under the grid (its capture record with the
// user), selected, and the calendar shows the month it starts in.
TEST_P(VacacionesVentana, SavedVacationShowsItsHistoryAndItsMonth)
{
    PRO_CAPVACA w;
    ASSERT_NO_FATAL_FAILURE(capturaNueva(w));
    const QDate lunes = proximoLunes();
    QTest::keyClicks(QApplication::focusWidget(), lunes.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), lunes.addDays(4).toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(w.commitRenglon()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(w.vacaciones().size(), 3);

    const long guardada = w.nGrid2->Row();
    EXPECT_EQ(w.nGrid2->TextMatrix(guardada, PRO_CAPVACA::ColInicio).toString(), lunes.toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_EQ(w.nGrid3->Rows(), 1);
    EXPECT_EQ(w.nGrid3->TextMatrix(1, 2).toString(), QStringLiteral("Captura-Alta"));
    EXPECT_EQ(w.nGrid3->TextMatrix(1, 4).toString(), Usuario().NOMBRE);
    EXPECT_TRUE(w.nlblUserMod->Caption().startsWith(QStringLiteral("Usuario: ") + Usuario().NOMBRE))
        << w.nlblUserMod->Caption().toStdString();
    EXPECT_EQ(w.calendario.Frame1->Caption(),
              RutinasAsistencia::Mes2Str(lunes.month()) + QLatin1Char(' ') + QString::number(lunes.year()));
    // The bar's "Grabar", as the clerk ends the capture, reads the employee back: the saved
    // vacation stays selected with its history.
    QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.nGrid2->Row(), guardada);
    EXPECT_EQ(w.nGrid3->Rows(), 1);
    kvtest::foto(QStringLiteral("PRO_CAPVACA-guardada"), &w);
}

// A day category without concept and name is hidden with its days: the row edit holds none of
// them, the days they took become days proper, and the row saved again stores no days for it
// (nor marks days with it); a category the company named keeps its days.
TEST_P(VacacionesVentana, AHiddenCategoryLosesItsDaysOnAnEdit)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("VAC2_NOM"), QStringLiteral("Aniversario")));
    ConfigEmpresa().Leer(true);
    CV::Vacacion v = vacacion(QDate(2024, 8, 5), QDate(2024, 8, 14));
    v.cat[0] = 2; // hidden
    v.cat[1] = 1; // named
    v.dias = 7;
    QString error;
    ASSERT_TRUE(CV::grabar(10, nullptr, v, error)) << error.toStdString();
    PRO_CAPVACA w;
    ASSERT_EQ(w.empleado(), 10);
    EXPECT_FALSE(w.nGrid2->ColVisible(PRO_CAPVACA::ColCat1));
    EXPECT_TRUE(w.nGrid2->ColVisible(PRO_CAPVACA::ColCat2));
    long fila = 3, col = PRO_CAPVACA::ColComentario;
    bool cancel = false;
    emit w.nGrid2->RowRequestEdit(fila, col, cancel);
    EXPECT_EQ(w.nText2[7]->Text().toDouble(), 0.0);
    EXPECT_EQ(w.nText2[8]->Text().toDouble(), 1.0);
    EXPECT_EQ(w.nText2[4]->Text().toDouble(), 9.0);
    w.nText2[PRO_CAPVACA::EdComentario]->setText(QStringLiteral("Revisada"));
    ASSERT_TRUE(w.commitRenglon());
    const auto guardada = [this](const char* col) {
        nRecordset rs = cnn().open(QStringLiteral("SELECT %1 FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = 10 AND VAC_FECHA = ")
                                       .arg(QString::fromLatin1(col))
                                   + Sql::sqlDate(QDate(2024, 8, 5)));
        return rs.eof() ? -1.0 : rs.toDouble(QStringLiteral("%1").arg(QString::fromLatin1(col)));
    };
    EXPECT_EQ(guardada("Vac_Dias1"), 0.0);
    EXPECT_EQ(guardada("Vac_Dias2"), 1.0);
    EXPECT_EQ(guardada("VAC_DIAS"), 9.0);
    const auto marca = [this](int dia) {
        return contar(QStringLiteral("SELECT REG_ESVAC FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10 AND REG_FCH = ")
                      + Sql::sqlDate(QDate(2024, 8, dia)));
    };
    EXPECT_EQ(marca(12), 1);
    EXPECT_EQ(marca(13), 1);
    EXPECT_EQ(marca(14), 3); // the named category's day
}

// Days of the named categories keep their two decimals through a row edit: the editors show
// them and the saved vacation holds them.
TEST_P(VacacionesVentana, CategoryDaysKeepTwoDecimalsOnAnEdit)
{
    for (const char* k : {"VAC1_NOM", "VAC2_NOM", "VAC3_NOM"})
        ASSERT_TRUE(ConfigEmpresa().Grabar(QString::fromLatin1(k), QStringLiteral("Dias %1").arg(QString::fromLatin1(k).mid(3, 1))));
    ConfigEmpresa().Leer(true);
    const struct {
        int editor;
        const char* columna;
        double dias;
        const char* texto;
    } casos[] = {{7, "Vac_Dias1", 1.25, "1.25"}, {8, "Vac_Dias2", 0.75, "0.75"}, {9, "Vac_Dias3", 2.05, "2.05"}};
    CV::Vacacion v = vacacion(QDate(2024, 8, 5), QDate(2024, 8, 14));
    for (size_t i = 0; i < 3; ++i) v.cat[i] = casos[i].dias;
    v.dias = 5;
    QString error;
    ASSERT_TRUE(CV::grabar(10, nullptr, v, error)) << error.toStdString();
    PRO_CAPVACA w;
    ASSERT_EQ(w.empleado(), 10);
    long fila = 3, col = PRO_CAPVACA::ColComentario;
    bool cancel = false;
    emit w.nGrid2->RowRequestEdit(fila, col, cancel);
    ASSERT_FALSE(cancel);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        EXPECT_DOUBLE_EQ(w.nText2[size_t(c.editor)]->Text().toDouble(), c.dias);
        EXPECT_EQ(w.nText2[size_t(c.editor)]->FormatText(), QString::fromLatin1(c.texto));
    }
    w.nText2[PRO_CAPVACA::EdComentario]->setText(QStringLiteral("Revisada"));
    ASSERT_TRUE(w.commitRenglon());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        nRecordset rs = cnn().open(QStringLiteral("SELECT %1 FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = 10 AND VAC_FECHA = ")
                                       .arg(QString::fromLatin1(c.columna))
                                   + Sql::sqlDate(QDate(2024, 8, 5)));
        ASSERT_FALSE(rs.eof());
        EXPECT_DOUBLE_EQ(rs.toDouble(QString::fromLatin1(c.columna)), c.dias);
    }
}

// The capture row is walked with Tab in its columns' order: "Fecha inicio", "Fecha fin",
// "Pagar en", whatever the first day's checks had to say.
TEST_P(VacacionesVentana, TabWalksTheRowInOrder)
{
    PRO_CAPVACA w;
    ASSERT_NO_FATAL_FAILURE(capturaNueva(w));
    const QDate lunes = proximoLunes();
    QTest::keyClicks(QApplication::focusWidget(), lunes.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(en(w.nText2[2])) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    QTest::keyClicks(QApplication::focusWidget(), lunes.addDays(1).toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(en(w.nText2[3])) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// Every column of the capture row is reached by Tab, in the columns' order, the comment last:
// the row is stored only when Tab leaves the comment, and the comment typed is stored with it.
// With the day categories shown their days come before the comment.
TEST_P(VacacionesVentana, TabReachesTheCommentBeforeTheRowIsStored)
{
    for (bool categorias : {false, true}) {
        SCOPED_TRACE(categorias ? "con categorías" : "sin categorías");
        for (const char* k : {"VAC1_NOM", "VAC2_NOM", "VAC3_NOM"})
            ASSERT_TRUE(ConfigEmpresa().Grabar(QString::fromLatin1(k), categorias ? QStringLiteral("Cat") : QString()));
        ConfigEmpresa().Leer(true);
        PRO_CAPVACA w;
        ASSERT_NO_FATAL_FAILURE(capturaNueva(w));
        const QDate lunes = proximoLunes().addDays(categorias ? 14 : 0);
        QList<int> editores{1, 2, 3, 5};
        if (categorias) editores << 7 << 8 << 9;
        const QStringList teclas{lunes.toString(QStringLiteral("ddMMyyyy")), lunes.addDays(4).toString(QStringLiteral("ddMMyyyy")),
                                 lunes.toString(QStringLiteral("ddMMyyyy")), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QStringLiteral("0")};
        for (int i = 0; i < editores.size(); ++i) {
            ASSERT_TRUE(en(w.nText2[size_t(editores[i])])) << "editor " << editores[i] << ": " << boxes().prompts().join(QLatin1Char('|')).toStdString();
            kvtest::tecleaAqui(teclas[i]);
            ASSERT_TRUE(w.nGrid2->isRowEdit()) << "the row ended after editor " << editores[i];
        }
        ASSERT_TRUE(en(w.nText2[PRO_CAPVACA::EdComentario])) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Vacaciones de verano"));
        kvtest::foto(QStringLiteral("PRO_CAPVACA-comentario") + (categorias ? QStringLiteral("-categorias") : QString()), &w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(w.nGrid2->isRowEdit());
        nRecordset rs = cnn().open(QStringLiteral("SELECT Vac_Comentario FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = 10 AND VAC_FECHA = ")
                                   + Sql::sqlDate(lunes));
        ASSERT_FALSE(rs.eof()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rs.text(QStringLiteral("Vac_Comentario")), QStringLiteral("Vacaciones de verano"));
    }
}

// "Verificar" clicked: a vacation whose days lack their marks is shown in the message window; a
// run that finds nothing to report says what it checked, or why there was nothing to check.
TEST_P(VacacionesVentana, VerifyClickedAlwaysAnswers)
{
    PRO_CAPVACA w;
    w.resize(1100, 700);
    w.show();
    const auto verificar = [&](int anio) {
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), anio));
        ConfigEmpresa().Leer(true);
        boxes().clear();
        QTest::mouseClick(w.nButton1, Qt::LeftButton, {}, w.nButton1->rect().center());
    };
    struct Caso {
        int anio;
        const char* dicho;
    };
    // 2024 holds the two vacations of 6 May; the one of December 2023 starts before the year.
    for (const Caso& c : {Caso{2024, "Se verificaron 2 vacaciones capturadas desde el 01/01/2024: sus días están marcados en los movimientos."},
                          Caso{2023, "Se verificaron 3 vacaciones capturadas desde el 01/01/2023: sus días están marcados en los movimientos."},
                          Caso{2030, "No hay vacaciones capturadas desde el 01/01/2030: no hay nada que verificar."},
                          Caso{0, "No se verificó nada: la empresa no tiene indicado el año de nómina, que marca desde cuándo se revisan "
                                  "las vacaciones."}}) {
        verificar(c.anio);
        EXPECT_EQ(boxes().prompts(), QStringList{QString::fromUtf8(c.dicho)}) << c.anio;
        if (c.anio == 2024) kvtest::foto(QStringLiteral("PRO_CAPVACA"), &w);
    }

    // A day of employee 20's vacation lost its mark: the message window tells it, and no notice follows.
    ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0 WHERE REG_EMPCVE = 20 AND REG_FCH = ?"),
                            {QDate(2024, 5, 7)}),
              1);
    verificar(2024);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El empleado 20 Tiene un error en las vacaciones capturadas el día 06/05/2024 al "
                                                            "parecer tiene vacaciones de menos en el la captura de movimientos")});
}

KV_DB_TEST_SUITE(VacacionesVentana);

// The row save and delete both vacation captures share: the writer gets the vacation the row
// showed (none for the new row), a refusal shows its reason and keeps the row edit, a save ends
// it and refills; a deletion asks first, and only a deleted vacation leaves the list.
TEST(VacacionesRenglon, SaveAndDeleteOfAGridRow)
{
    MsgBoxRecorder boxes;
    QWidget w;
    nGrid g(&w);
    g.setRows(3);
    nText nueva(&w), guardada(&w);
    CV::Vacacion v1, v2;
    v1.fecha = QDate(2024, 5, 6);
    v2.fecha = QDate(2024, 7, 1);
    const struct {
        long fila;
        bool acepta;
        const char* error;
        QDate anterior; // invalid: the writer got no vacation
    } guardar[] = {
        {1, true, "", v1.fecha},
        {3, true, "", {}},
        {2, false, "Las fechas se traslapan", v2.fecha},
        {2, false, "", v2.fecha},
    };
    for (const auto& c : guardar) {
        SCOPED_TRACE(c.fila);
        boxes.clear();
        long fila = c.fila;
        int recargas = 0;
        QDate vista(1900, 1, 1);
        const bool ok = kv::attendance::grabaRenglon(
            &g, fila, {v1, v2},
            [&](const CV::Vacacion* anterior, QString& error) {
                vista = anterior ? anterior->fecha : QDate();
                error = QString::fromUtf8(c.error);
                return c.acepta;
            },
            &nueva, &guardada, [&] { ++recargas; });
        EXPECT_EQ(ok, c.acepta);
        EXPECT_EQ(vista, c.anterior);
        EXPECT_EQ(fila, c.acepta ? 0 : c.fila);
        EXPECT_EQ(recargas, c.acepta ? 1 : 0);
        EXPECT_EQ(boxes.prompts(), *c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{});
    }

    const struct {
        long fila;
        int respuesta;  // to "¿Borrar Registro?"
        bool borra;     // what the writer answers
        bool ok;
        int preguntas;  // boxes shown
    } borrar[] = {
        {0, kv::vbOK, true, false, 0},
        {3, kv::vbOK, true, false, 0},
        {1, kv::vbCancel, true, false, 1},
        {1, kv::vbOK, false, false, 2},
        {1, kv::vbOK, true, true, 1},
    };
    for (const auto& c : borrar) {
        SCOPED_TRACE(c.fila);
        boxes.clear();
        if (c.preguntas > 0) boxes.queue(c.respuesta); // nothing asked: nothing left queued for the next case
        QList<CV::Vacacion> vacs{v1, v2};
        QDate borrada;
        const bool ok = kv::attendance::borraRenglon(
            &g, c.fila, vacs,
            [&](const CV::Vacacion& v, QString& error) {
                borrada = v.fecha;
                error = QStringLiteral("No se pudo borrar");
                return c.borra;
            },
            QStringLiteral("Kronvale"));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(boxes.prompts().size(), c.preguntas);
        if (c.preguntas == 2) {
            EXPECT_EQ(boxes.titles().value(1), QStringLiteral("Kronvale"));
        }
        EXPECT_EQ(borrada, c.respuesta == kv::vbOK && c.preguntas > 0 ? v1.fecha : QDate());
        ASSERT_EQ(vacs.size(), c.ok ? 1 : 2);
        EXPECT_EQ(vacs.last().fecha, v2.fecha);
    }
}
