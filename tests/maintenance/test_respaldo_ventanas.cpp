// The backup, restore and year split windows on the maintenance frame: what they offer when they
// open, and a run of each through its start button.
#include "common/Foto.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/mEngine.h"
#include "core/mFormas.h"
#include "core/tUsuarios.h"
#include "maintenance/UT_EXP_YEAR.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_RESPALDO.h"
#include "maintenance/UT_TRASPASOMERQA.h"
#include "maintenance/VAR_GENERALES.h"
#include "maintenance/test_respaldo_esquema.h"

#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTest>
#include <QImage>
#include <QTemporaryDir>

namespace pruebas_respaldo_ventanas {
using namespace kv::maintenance;
using kvtest::Engine;

class VentanasRespaldoTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Insta::CIANOM = QStringLiteral("Peña Hermanos");
        // A company this program keeps: its restore offers no upgrade (which would open the repair).
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES (?, ?)"),
                                {Insta::CIANOM, Insta::VersionPrograma}),
                  0);
        for (int e = 1; e <= 3; ++e)
            for (const QDate& d : {QDate(2023, 6, 1), QDate(2024, 6, 1), QDate(2025, 6, 1)})
                ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE) VALUES (?, ?)"),
                                        {d.startOfDay(), e}),
                          0);
    }
    static QStringList textos(const VentanaMantenimiento& w)
    {
        QStringList out;
        for (int i = 1; i <= w.nGrid1->Rows(); ++i) out << w.nGrid1->TextMatrix(i, 1).toString();
        return out;
    }
    QTemporaryDir m_dir;
};

// Without a title bar of their own, the maintenance dialogs show a frame and the caption band
// across the top, above every other control; where the window has a caption label of its own,
// that label is the band.
TEST_P(VentanasRespaldoTest, MarcoYBandaDeTitulo)
{
    UT_RESPALDO respaldo;
    UT_RECUPERA recupera;
    UT_TRASPASOMERQA sucursal;
    VAR_GENERALES generales;
    const struct {
        QDialog* w;
        nLabel* caption;
        const char* titulo;
    } casos[] = {{&respaldo, respaldo.lblCaption, "Respaldo de información"},
                 {&recupera, recupera.lblCaption, "Recuperación de información"},
                 {&sucursal, sucursal.lblCaption, "Leer productividad"},
                 {&generales, nullptr, nullptr}};
    for (const auto& c : casos) {
        QDialog* w = c.w;
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        QCoreApplication::processEvents();
        kvtest::foto(w->objectName(), w);
        const QImage img = w->grab().toImage();
        const QColor banda = w->palette().color(QPalette::Highlight);
        if (c.caption) {
            EXPECT_EQ(c.caption->Caption(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(c.caption->geometry(), QRect(0, 0, w->width(), mFormas::kCaptionHeight));
        }
        EXPECT_EQ(img.pixel(w->width() - 3, 3), banda.rgb());
        EXPECT_EQ(img.pixel(0, w->height() / 2), banda.darker(150).rgb());
        for (QWidget* h : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (h == c.caption || !h->isVisibleTo(w)) continue;
            EXPECT_GE(h->y(), mFormas::kCaptionHeight) << h->objectName().toStdString();
            EXPECT_LE(h->geometry().bottom(), w->height()) << h->objectName().toStdString();
        }
        w->hide();
    }
}

TEST_P(VentanasRespaldoTest, RespaldoYRecuperacionDesdeSusVentanas)
{
    // Signed in, with the current periods of the backup's moment.
    const QString periodosRespaldados = QStringLiteral("0200040000000020262026000000000000");
    kvtest::usuariosConDerechos(cnn());
    ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = ? WHERE USUARIO_ID = 1"), {periodosRespaldados}), 1);
    ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET MENUS = 'UT_RECUPERA' WHERE USUARIO_ID = 5")), 1);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    ASSERT_EQ(Usuario().IPDATA(), periodosRespaldados);
    UT_RESPALDO r;
    const bool sqlite = GetParam() == Engine::Sqlite;
    EXPECT_EQ(r.nCheck1[1]->Value(), sqlite) << "Compactar is offered checked on SQLite only";
    EXPECT_EQ(r.nCheck1[1]->isEnabled(), sqlite);
    EXPECT_EQ(r.nCheck1[3]->isVisibleTo(&r), !sqlite);
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString porDefecto = r.RtxtBox1[0]->Text().toString();
    // Named after the company on either engine, never after its file or its database.
    EXPECT_TRUE(porDefecto.endsWith(QStringLiteral("/respaldos/PEÑA HERMANOS ") + hoy + QStringLiteral(".gz")))
        << porDefecto.toStdString();
    // The employee list goes with its check box; the two copies exclude each other.
    EXPECT_FALSE(r.RtxtBox1[2]->isEnabled());
    r.nCheck1[3]->setValue(true);
    emit r.nCheck1[3]->Click();
    r.nCheck1[2]->setValue(true);
    emit r.nCheck1[2]->Click();
    EXPECT_FALSE(r.nCheck1[3]->Value());
    EXPECT_TRUE(r.RtxtBox1[2]->isEnabled());
    r.nCheck1[2]->setValue(false);
    emit r.nCheck1[2]->Click();

    r.RtxtBox1[0]->setText(m_dir.filePath(QStringLiteral("ventana")));
    ASSERT_TRUE(r.Iniciar()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.resultado().destino, m_dir.filePath(QStringLiteral("VENTANA.gz")));
    EXPECT_EQ(r.RtxtBox1[0]->Text().toString(), r.resultado().destino);
    const QStringList log = textos(r);
    EXPECT_TRUE(log.contains(QStringLiteral("Tamaño ANTES de la compresión"))) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.contains(QStringLiteral("Archivo depurado.")), sqlite) << "the compaction's own rows";
    EXPECT_TRUE(log.contains(QStringLiteral("Copia de respaldo en el disco 1 terminada.")));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Tiempo de respaldo "))) << log.last().toStdString();
    EXPECT_TRUE(r.nButton1[VentanaMantenimiento::kCerrar]->isEnabled());

    ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]")), 0);
    // The session moves on to other periods after the backup.
    Usuario().setIPDATA(QStringLiteral("0300050000000020262026000000000000"));
    Usuario().Update();
    UT_RECUPERA w;
    EXPECT_FALSE(w.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());
    w.LeeEncabezado(m_dir.filePath(QStringLiteral("NO EXISTE.gz")));
    EXPECT_EQ(textos(w), QStringList{QStringLiteral("Respaldo NO existe verifique el nombre")});
    EXPECT_FALSE(w.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());
    w.RtxtBox1->setText(r.resultado().destino);
    w.LeeEncabezado(r.resultado().destino);
    EXPECT_EQ(textos(w).value(1), QStringLiteral("Peña Hermanos"));
    ASSERT_TRUE(w.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());
    // Not while another workstation is signed in to the company.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE) VALUES (2, 'CAPTURISTA')")), 0);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    nConnection* mia = &cnn();
    tUsuarios segunda;
    segunda.ComputerName = QStringLiteral("ESTACION-2");
    kv::setCompanyConnection(otra.get());
    ASSERT_TRUE(segunda.USUARIO_OPEN(2));
    kv::setCompanyConnection(mia);
    boxes().clear();
    EXPECT_FALSE(w.Iniciar());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No puede continuar con la operación.\nExisten otros usuarios conectados a la base de datos.")});
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toInt(), 0);
    kv::setCompanyConnection(otra.get());
    segunda.USUARIO_CLOSE();
    kv::setCompanyConnection(mia);
    otra.reset();

    // A user denied the restore runs nothing.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    boxes().clear();
    EXPECT_FALSE(w.Iniciar());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No tiene derecho a recuperar respaldos.")});
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toInt(), 0);
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));

    // The clerk takes his time over the closing box: the elapsed time shown is the restore's, as
    // its last row tells it.
    QStringList avisos;
    kv::setMsgBoxAnswerer([&avisos](const QString& prompt, int flags, const QString&) {
        avisos << prompt;
        if (prompt == QLatin1String("Proceso concluido satisfactoriamente.")) QThread::msleep(1100);
        return kv::defaultAnswer(flags);
    });
    ASSERT_TRUE(w.Iniciar()) << avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toInt(), 9);
    EXPECT_TRUE(avisos.contains(QStringLiteral("Proceso concluido satisfactoriamente.")));
    // The time is told once, by the label; the log has no row of its own for it.
    EXPECT_TRUE(textos(w).filter(QStringLiteral("Tiempo")).isEmpty()) << textos(w).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tiempo \\d\\d:\\d\\d:\\d\\d$")).match(w.LblTimer->Caption()).hasMatch())
        << w.LblTimer->Caption().toStdString();
    // The session reads the restored user: his periods are the backup's, and leaving the company
    // (which writes the session's periods back) keeps them.
    EXPECT_TRUE(Usuario().abierto());
    EXPECT_EQ(Usuario().IPDATA(), periodosRespaldados);
    Usuario().Update();
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT IPDATA FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString(), periodosRespaldados);
    Usuario().USUARIO_CLOSE();
}

TEST_P(VentanasRespaldoTest, SeparacionDelAnioMasAntiguo)
{
    if (GetParam() == Engine::Postgres) GTEST_SKIP() << "the server's historical database is tested on the engine";
    UT_EXP_YEAR w;
    w.setMenu(m_dir.filePath(QStringLiteral("Kronvale.MNU")));
    ASSERT_EQ(w.nText1->ListCount(), 3);
    EXPECT_EQ(w.nText1->ListIndex(), 3);
    EXPECT_EQ(w.nText1->ItemData(1).toInt(), 2025);
    EXPECT_EQ(w.nText1->ItemData(3).toInt(), 2023);
    ASSERT_TRUE(w.Iniciar()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w.Frame1->isVisibleTo(&w));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Creando una nueva base de Datos"));
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toInt(), 6);
    EXPECT_TRUE(QFileInfo::exists(w.resultado().historico));
}

// A window open on the company holds a live statement on its connection: the backup reads through
// a connection of its own, succeeds, and leaves the window open and reading.
TEST_P(VentanasRespaldoTest, RespaldoConUnaVentanaAbiertaQueLeeLaEmpresa)
{
    QDialog ventana;
    ventana.setObjectName(QStringLiteral("VA_CATEMP"));
    ventana.show();
    const kvtest::EscrituraSinRevisar mientrasLee; // the backup writes its log while this reader is kept open, on purpose
    nRecordset vivo = cnn().open(QStringLiteral("SELECT REG_EMPCVE FROM [REGISTRO MOVIMIENTOS] ORDER BY REG_EMPCVE"));
    ASSERT_FALSE(vivo.eof());
    UT_RESPALDO r;
    r.nCheck1[1]->setValue(false);
    r.RtxtBox1[0]->setText(m_dir.filePath(QStringLiteral("abierta")));
    ASSERT_TRUE(r.Iniciar()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso concluido satisfactoriamente.")});
    EXPECT_TRUE(ventana.isVisible());
    int filas = 1;
    for (vivo.moveNext(); !vivo.eof(); vivo.moveNext()) ++filas;
    EXPECT_EQ(filas, 9);
}

// With "Compactar base de datos" ticked the backup would close the user's windows: it names them
// and asks first. No runs nothing and closes nothing; unticked, the backup runs with them open;
// Yes closes them and compacts.
TEST_P(VentanasRespaldoTest, CompactarPreguntaAntesDeCerrarLasVentanas)
{
    if (GetParam() == Engine::Postgres) GTEST_SKIP() << "a server company is not compacted";
    struct Olvida {
        ~Olvida() { mEngine::Reiniciar(); }
    } olvida;
    QWidget inicio;
    mEngine::setInicio(&inicio);
    QPointer<QWidget> editor = new QWidget;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    mEngine::show(editor, QStringLiteral("Editor de checadas"), QStringLiteral("PRO_CHECADAS"));
    QDialog suelta;
    suelta.setObjectName(QStringLiteral("VA_CATEMP"));
    suelta.setWindowTitle(QStringLiteral("Catálogo de empleados"));
    suelta.show();

    UT_RESPALDO r;
    r.show();
    ASSERT_TRUE(r.nCheck1[1]->Value());
    const auto clic = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    const auto respaldo = [&](const QString& nombre) {
        r.RtxtBox1[0]->setText(m_dir.filePath(nombre));
        clic(r.nButton1[VentanaMantenimiento::kIniciar]);
        return m_dir.filePath(nombre.toUpper() + QStringLiteral(".gz"));
    };
    const QString pregunta =
        QStringLiteral("Para compactar la base de datos se cerrarán las ventanas abiertas:\n\n- Editor de checadas\n- Catálogo de empleados\n\n"
                       "Lo que no haya grabado en ellas se perderá. ¿Desea continuar?\n(Con No, no se respalda nada y las ventanas siguen "
                       "abiertas; para respaldar sin cerrarlas, quite la marca de \"Compactar base de datos\".)");

    boxes().queue(kv::vbNo);
    EXPECT_FALSE(QFileInfo::exists(respaldo(QStringLiteral("no"))));
    EXPECT_EQ(boxes().prompts(), QStringList{pregunta});
    EXPECT_TRUE(editor);
    EXPECT_TRUE(suelta.isVisible());
    EXPECT_EQ(r.nGrid1->Rows(), 0) << "nothing ran";
    EXPECT_TRUE(r.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());

    // Compaction unticked: nothing to close, nothing asked.
    clic(r.nCheck1[1]);
    ASSERT_FALSE(r.nCheck1[1]->Value());
    boxes().clear();
    EXPECT_TRUE(QFileInfo::exists(respaldo(QStringLiteral("sin"))));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso concluido satisfactoriamente.")});
    EXPECT_TRUE(editor);
    EXPECT_TRUE(suelta.isVisible());

    // Ticked again, and Yes: they close and the file is compacted.
    clic(r.nCheck1[1]);
    ASSERT_TRUE(r.nCheck1[1]->Value());
    boxes().clear();
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(QFileInfo::exists(respaldo(QStringLiteral("con"))));
    EXPECT_EQ(boxes().prompts(), (QStringList{pregunta, QStringLiteral("Proceso concluido satisfactoriamente.")}));
    EXPECT_EQ(mEngine::Historial(), QStringList{QStringLiteral("INICIO")}) << "only the home page stays";
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_FALSE(suelta.isVisible());
    EXPECT_TRUE(textos(r).contains(QStringLiteral("Archivo depurado.")));
    kvtest::foto(QStringLiteral("UT_RESPALDO"), &r);
}

// The elapsed time is the work's alone: a question left open is never counted, and the restore
// shows one time. The backup's file keeps one spelling from its proposal to the question about it.
TEST_P(VentanasRespaldoTest, LosTiemposNoCuentanLasPreguntas)
{
    const qint64 espera = 2500; // the clerk's time over each question
    kvtest::usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    QStringList cajas;
    QString etiquetaAlCerrar, filaAlCerrar;
    UT_RECUPERA w;
    kv::setMsgBoxAnswerer([&](const QString& prompt, int flags, const QString& titulo) {
        cajas << prompt;
        if (prompt.endsWith(QStringLiteral("¿Desea reemplazarlo?")) || prompt.endsWith(QStringLiteral("¿ESTÁ USTED SEGURO?"))) {
            QThread::msleep(espera);
            kvtest::fotoCaja(QStringLiteral("pregunta"), prompt, flags, titulo);
            return prompt.endsWith(QStringLiteral("¿Desea reemplazarlo?")) ? kv::vbYes : kv::vbOK;
        }
        if (prompt == QLatin1String("Proceso concluido satisfactoriamente.") && titulo == QStringLiteral("Recuperación")) {
            etiquetaAlCerrar = w.LblTimer->Caption();
            filaAlCerrar = textos(w).filter(QStringLiteral("Tiempo")).join(QLatin1Char('|'));
            kvtest::foto(QStringLiteral("UT_RECUPERA_tiempo"), &w);
        }
        return kv::defaultAnswer(flags);
    });

    UT_RESPALDO r;
    r.nCheck1[1]->setValue(false);
    const QString propuesto = r.RtxtBox1[0]->Text().toString();
    EXPECT_EQ(destinoRespaldo(propuesto), propuesto) << "proposed as it is written";
    QFile::remove(propuesto);
    ASSERT_TRUE(r.Iniciar()) << cajas.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(r.resultado().destino, propuesto);
    // Again under the same name: the question names the file by its own name, not its folder.
    cajas.clear();
    r.RtxtBox1[0]->setText(propuesto);
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(r.Iniciar()) << cajas.join(QLatin1Char('|')).toStdString();
    const qint64 total = reloj.elapsed();
    EXPECT_EQ(cajas.value(0), QStringLiteral("El archivo '") + QFileInfo(propuesto).fileName() + QStringLiteral("' ya existe. ¿Desea reemplazarlo?"));
    EXPECT_EQ(r.resultado().destino, propuesto);
    const QStringList tiempo = textos(r).filter(QStringLiteral("Tiempo de respaldo "));
    ASSERT_EQ(tiempo.size(), 1) << textos(r).join(QLatin1Char('|')).toStdString();
    const QTime t = QTime::fromString(tiempo.first().mid(19), QStringLiteral("hh:mm:ss"));
    ASSERT_TRUE(t.isValid()) << tiempo.first().toStdString();
    EXPECT_LE(t.msecsSinceStartOfDay(), total - espera) << tiempo.first().toStdString() << " of " << total << " ms";

    // The restore of another company's backup, confirmed after a while: the label tells one time,
    // the restore's, even while its closing box is open; the log does not repeat it.
    ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]")), 0);
    Insta::CIANOM = QStringLiteral("Otra empresa");
    w.RtxtBox1->setText(r.resultado().destino);
    w.LeeEncabezado(r.resultado().destino);
    cajas.clear();
    reloj.restart();
    ASSERT_TRUE(w.Iniciar()) << cajas.join(QLatin1Char('|')).toStdString();
    const qint64 totalRecupera = reloj.elapsed();
    Insta::CIANOM = QStringLiteral("Peña Hermanos");
    EXPECT_TRUE(cajas.value(0).endsWith(QStringLiteral("¿ESTÁ USTED SEGURO?"))) << cajas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(filaAlCerrar.isEmpty()) << filaAlCerrar.toStdString();
    EXPECT_TRUE(etiquetaAlCerrar.startsWith(QStringLiteral("Tiempo "))) << etiquetaAlCerrar.toStdString();
    EXPECT_EQ(w.LblTimer->Caption(), etiquetaAlCerrar);
    EXPECT_LE(w.resultado().transcurrido, totalRecupera - espera) << " of " << totalRecupera << " ms";
    QFile::remove(propuesto);
    kv::setMsgBoxAnswerer({});
    Usuario().USUARIO_CLOSE();
}

KV_DB_TEST_SUITE(VentanasRespaldoTest);

} // namespace pruebas_respaldo_ventanas
