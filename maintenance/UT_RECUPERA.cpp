#include "maintenance/UT_RECUPERA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "maintenance/RespaldoEmpresa.h"

#include <QFileInfo>

using namespace kv::maintenance;

UT_RECUPERA::UT_RECUPERA(QWidget* parent) : VentanaMantenimiento(QStringLiteral("UT_RECUPERA"), EstiloBitacora::Recupera, parent)
{
    ui::Constructor b(this);
    ponCaption(b, QStringLiteral("Recuperación de información"), 120, 60, 7800);
    RtxtBox1 = b.texto(this, {QStringLiteral("RtxtBox1"), nText::ArchivoLeer, QStringLiteral("Archivo"), 1000, 120, 480, 7800});
    RtxtBox1->setDialogFilter(QStringLiteral("Respaldo Paylorn *.gz (*.gz)"));
    nCheck1 = b.casilla(this, {QStringLiteral("nCheck1"), QStringLiteral("Usar servidor local"), 120, 840, 3000});
    nCheck1->setVisible(false);
    info = b.etiqueta(this, {QStringLiteral("info"), QString(), 120, 1140, 7800, 480});
    ponBitacora(b, 120, 1680, 7800, 2400, QStringLiteral("Información"), 430, QString(), 70);
    LblTimer = b.etiqueta(this, {QStringLiteral("LblTimer"), QString(), 120, 4200, 2400});
    ponBotones(b, 4800, 4200, 1400, QStringLiteral("Command1"), QStringLiteral("&Iniciar"), QStringLiteral("&Salir"));
    ponUsuarios(120, 4680, 7800, 1200);
    terminar(b);

    connect(RtxtBox1, &nText::Validar, this, [this](QVariant& v, bool&) {
        if (v.toString().trimmed().isEmpty()) nButton1[kIniciar]->setEnabled(false);
        else LeeEncabezado(v.toString());
    });
    connect(RtxtBox1, &nText::Click, this, [this] {
        if (!ruta().isEmpty()) LeeEncabezado(ruta());
    });
    nButton1[kIniciar]->setEnabled(false);
    CARGAINFO();
}

void UT_RECUPERA::CARGAINFO()
{
    nConnection& c = kv::cnn();
    QString carpeta = RutinasAsistencia::RegisterGet(QStringLiteral("RSETUP0")).trimmed();
    if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\'))) carpeta += QLatin1Char('/');
    if (carpeta.size() < 2)
        carpeta = (c.provider() == nProviderSqlite ? QFileInfo(c.databaseName()).absolutePath() : kv::dataFolder())
                  + QStringLiteral("/respaldos/");
    m_carpeta = carpeta;
    RtxtBox1->setDialogInitDir(carpeta);
}

QString UT_RECUPERA::ruta() const
{
    const QString r = RtxtBox1->Text().toString().trimmed();
    // A bare name is looked for in the default folder.
    return r.isEmpty() || r.contains(QLatin1Char('/')) || r.contains(QLatin1Char('\\')) ? r : m_carpeta + r;
}

void UT_RECUPERA::LeeEncabezado(const QString& r)
{
    QString chosen = r.trimmed();
    if (!chosen.contains(QLatin1Char('/')) && !chosen.contains(QLatin1Char('\\'))) chosen = m_carpeta + chosen;
    bitacora().Limpiar();
    nGrid1->setRows(0);
    EncabezadoRespaldo e;
    bool iniciar = false;
    QString aviso;
    for (const QString& linea : kv::maintenance::LeeEncabezado(chosen, e, iniciar, aviso)) AgregaInfo(linea, QString());
    info->setCaption(aviso);
    nButton1[kIniciar]->setEnabled(iniciar);
}

bool UT_RECUPERA::Trabajo()
{
    // Whoever may open the restore may run it; nobody else, and never before the sign-in.
    if (!Usuario().abierto() || !Usuario().MenuPermitido(QStringLiteral("UT_RECUPERA"))) {
        kv::MsgBox(QStringLiteral("No tiene derecho a recuperar respaldos."), kv::vbExclamation, windowTitle());
        return false;
    }
    PeticionRecupera p;
    p.respaldo = ruta();
    p.empresa = Insta::CIANOM;
    p.clavePg = claveDelMenu(kv::cnn());
    p.agrega = [this](const QString& t, const QString& v) { AgregaInfo(t, v); };
    // The restore's own time, its questions left out: the one its last row tells.
    p.tiempo = [this](qint64 ms) { LblTimer->setCaption(TextoTiempo(ms / 1000)); };
    p.valor = [this](const QString& v) {
        if (bitacora().filas() > 0) nGrid1->setTextMatrix(bitacora().filas(), 2, v);
    };
    // The upgrade of an older database is the repair's, when the program has one.
    p.actualiza = [] {
        if (mEngine::Buscar(QStringLiteral("UT_REPARA"))) mEngine::OpenProgram(QStringLiteral("UT_REPARA"));
    };
    m_resultado = RealizaRecuperacion(kv::cnn(), p);
    // The time the restore took, as its last row tells it: never the seconds its closing boxes
    // stayed open. A failed one keeps what its last row showed.
    if (m_resultado.ok) LblTimer->setCaption(TextoTiempo(m_resultado.transcurrido / 1000));
    nButton1[kIniciar]->setEnabled(true);
    if (!m_resultado.ok) return false;
    // The restored database is the company's now: the control takes it back and the caches are read again.
    QString error;
    ReconectaEmpresa(QString(), false, error);
    CacheEstatus().CambioEmpresa();
    ConfigEmpresa().Leer(true);
    CacheCCostos().Leer();
    Usuario().USUARIO_OPEN(0);
    // The session takes the restored user's row (his current periods): what it held before is
    // never written back over the restored one.
    const int usuario = Usuario().USER_ID;
    Usuario().USUARIO_CLOSE();
    if (!Usuario().USUARIO_OPEN(usuario))
        kv::MsgBox(QStringLiteral("El usuario %1 no está en la base de datos recuperada: cierre la sesión y entre con un usuario de esa base.")
                       .arg(usuario),
                   kv::vbExclamation, windowTitle());
    return true;
}
