/*
 * Collects the backup options, proposes a destination and passes both to RealizaRespaldo as one
 * request. The constructor opens or closes options according to the database engine and lets
 * CARGAINFO fill in the destination, while casillas keeps the employee list and the whole SQLite
 * copy from being chosen together. Trabajo reads the controls at the moment of the run and leaves
 * the outcome in m_resultado. The compaction box also decides, through cierraOtras, whether the
 * other windows have to close first.
 */
#include "maintenance/UT_RESPALDO.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/mEngine.h"
#include "core/RutinasAsistencia.h"
#include "core/tCatPeriodos.h"
#include "core/tUsuarios.h"
#include "core/uFiles.h"
#include "core/ui/Constructor.h"

#include <QDate>
#include <QFileInfo>

using namespace kv::maintenance;

UT_RESPALDO::UT_RESPALDO(QWidget* parent) : VentanaMantenimiento(QStringLiteral("UT_RESPALDO"), EstiloBitacora::Respaldo, parent)
{
    ui::Constructor b(this);
    ponCaption(b, QStringLiteral("Respaldo de información"), 120, 60, 7800);
    RtxtBox1[0] = b.texto(this, {QStringLiteral("RtxtBox1(0)"), nText::ArchivoGrabar, QStringLiteral("Respaldar a:"), 1300, 120, 480, 7800});
    RtxtBox1[0]->setDialogFilter(QStringLiteral("Respaldo Paylorn *.gz (*.gz)"));
    RtxtBox1[0]->setDialogDefaultExt(QStringLiteral("gz"));
    RtxtBox1[1] = b.texto(this, {QStringLiteral("RtxtBox1(1)"), nText::Alfabetico, QStringLiteral("Archivo"), 1300, 120, 840, 7800, 255});
    const char* captions[] = {"Separarlos en varios archivos para enviarlos por Internet", "Compactar base de datos",
                              "Respaldar sólo a empleado no.", "Respaldar en SQLite (completo)"};
    const int filas[] = {1260, 1560, 1860, 2160};
    for (int i = 0; i < 4; ++i) {
        nCheck1[size_t(i)] = b.casilla(this, {QStringLiteral("nCheck1(%1)").arg(i), QString::fromUtf8(captions[i]), 120, filas[i], i == 2 ? 3000 : 6000});
        connect(nCheck1[size_t(i)], &nCheck::Click, this, [this, i] { casillas(i); });
    }
    RtxtBox1[2] = b.texto(this, {QStringLiteral("RtxtBox1(2)"), nText::Alfabetico, QString(), 0, 3240, 1860, 4680, 250});
    RtxtBox1[2]->setEditFiltro(QStringLiteral("1234567890,-"));
    // The list is typed right after its check box opens it.
    QWidget::setTabOrder(nCheck1[2], RtxtBox1[2]);
    QWidget::setTabOrder(RtxtBox1[2], nCheck1[3]);
    ponBitacora(b, 120, 2580, 7800, 2700, QStringLiteral("Información"), 380, QString(), 120);
    ponBotones(b, 4800, 5460, 1400, QStringLiteral("Command1"), QStringLiteral("&Iniciar"), QStringLiteral("&Salir"));
    terminar(b);

    const bool sqlite = kv::cnn().provider() == nProviderSqlite;
    // Compaction is ticked at first for an SQLite company; on another engine the box is off and
    // disabled, a state that cierraOtras and Trabajo both test.
    nCheck1[1]->setValue(sqlite);
    nCheck1[1]->setEnabled(sqlite);
    nCheck1[3]->setVisible(kv::cnn().provider() == nProviderPostgres);
    RtxtBox1[2]->setEnabledProperty(false);
    CARGAINFO();
}

// Takes a bare name, without folder or extension, because it strips the separators and dots those
// need: "Norte S.A. 1/2" becomes "Norte SA 12".
void UT_RESPALDO::ChecFileNameOk(QString& nombre)
{
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('@'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(','), QLatin1Char(':'),
                          QLatin1Char('"')})
        nombre.remove(c);
    nombre = nombre.trimmed();
}

void UT_RESPALDO::CARGAINFO()
{
    nConnection& c = kv::cnn();
    QString carpeta = RutinasAsistencia::RegisterGet(QStringLiteral("RSETUP0")).trimmed();
    // The slash is added before the length test further down, so a stored value that is empty or a
    // lone slash still falls back to the default folder.
    if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\'))) carpeta += QLatin1Char('/');
    // The current period's name: the type in process, or the first type with a current period.
    int tipo = Usuario().NOMINA_PROCESO();
    int numero = tipo > 0 ? Usuario().NOMINA_IPNO(tipo) : 0;
    // Type 1 is searched like no type at all: the loop starts at 1, so type 1 stays when it has a
    // current period and otherwise gives way to the first type that has one. With no period
    // anywhere, tipo and numero stay as they were.
    if (tipo <= 1)
        for (int t = 1; t <= tUsuarios::kTiposNomina; ++t)
            if (Usuario().NOMINA_IPNO(t) > 0) {
                tipo = t;
                numero = Usuario().NOMINA_IPNO(t);
                break;
            }
    tCatPeriodos periodos;
    const QString periodo = tipo > 0 && periodos.Buscar(tipo, numero) ? periodos.IPNOM() : QString();
    const bool sqlite = c.provider() == nProviderSqlite;
    // Named after the company on either engine, as the restore shows it; its file or database
    // only when it has no name.
    QString base = Insta::CIANOM.trimmed();
    if (base.isEmpty()) base = sqlite ? uFiles::GetFileNom(uFiles::GetFile(c.databaseName())) : c.databaseName();
    if (carpeta.size() < 2)
        carpeta = (sqlite ? QFileInfo(c.databaseName()).absolutePath() : kv::dataFolder()) + QStringLiteral("/respaldos/");
    QString nombre = (base + QLatin1Char(' ') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + periodo)
                         .left(250)
                         .trimmed();
    // Cleaned before the folder goes in front, since cleaning the whole path would remove its
    // slashes.
    ChecFileNameOk(nombre);
    // Proposed as it is written and asked about: the name in upper case, ".gz" in lower.
    RtxtBox1[0]->setText(destinoRespaldo(carpeta + nombre));
}

void UT_RESPALDO::casillas(int cual)
{
    // A box unticks the other only when it is itself ticked, so both may be off. The employee list
    // follows box 2 whichever box was clicked.
    if (cual == 3 && nCheck1[3]->Value()) nCheck1[2]->setValue(false);
    if (cual == 2 && nCheck1[2]->Value()) nCheck1[3]->setValue(false);
    RtxtBox1[2]->setEnabledProperty(nCheck1[2]->Value());
}

bool UT_RESPALDO::cierraOtras() const
{
    return nCheck1[1]->Value() && nCheck1[1]->isEnabled();
}

bool UT_RESPALDO::confirmaCierre(const QStringList& ventanas)
{
    return mEngine::ConfirmaCierre(ventanas, QStringLiteral("Para compactar la base de datos"),
                                   QStringLiteral("no se respalda nada y las ventanas siguen abiertas; para respaldar sin cerrarlas, "
                                                  "quite la marca de \"Compactar base de datos\""),
                                   windowTitle());
}

bool UT_RESPALDO::Trabajo()
{
    // A list typed before the box was unticked is erased, so the window does not show employees
    // the request leaves out.
    if (!nCheck1[2]->Value()) RtxtBox1[2]->setText(QString());
    PeticionRespaldo p;
    p.destino = RtxtBox1[0]->Text().toString();
    p.archivo = RtxtBox1[1]->Text().toString();
    p.empresa = Insta::CIANOM;
    p.separar = nCheck1[0]->Value();
    p.compactar = nCheck1[1]->Value() && nCheck1[1]->isEnabled();
    p.empleados = nCheck1[2]->Value() ? RtxtBox1[2]->Text().toString() : QString();
    p.completoEnSqlite = nCheck1[3]->Value() && nCheck1[3]->isVisible();
    p.clavePg = claveDelMenu(kv::cnn());
    p.discos = m_discos;
    p.agrega = [this](const QString& t, const QString& v) { AgregaInfo(t, v); };
    // This callback and the next rewrite the last row of the log, the text in column 1 and the
    // value in column 2; with an empty log they do nothing.
    p.modifica = [this](const QString& t) {
        if (bitacora().filas() > 0) nGrid1->setTextMatrix(bitacora().filas(), 1, t);
    };
    p.valor = [this](const QString& v) {
        if (bitacora().filas() > 0) nGrid1->setTextMatrix(bitacora().filas(), 2, v);
    };
    m_resultado = RealizaRespaldo(kv::cnn(), p);
    if (p.compactar) {
        // The compaction reopened the company file: the connection control takes it back.
        QString error;
        ReconectaEmpresa(QString(), false, error);
    }
    // After a failure the user's own text stays in the box for another try.
    if (m_resultado.ok) RtxtBox1[0]->setText(m_resultado.destino);
    // Another backup may follow: both buttons come back.
    nButton1[kIniciar]->setEnabled(true);
    return m_resultado.completo;
}
