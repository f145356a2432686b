#pragma once
// The backup file: a gzip file cut into volumes, each opened by the same 76-byte header (all
// numbers little-endian, no padding) and the same text block. The restore reads it back.
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/MsgBox.h"
#include "core/Windows1252.h"

namespace kv::maintenance {

inline constexpr int kTamEncabezado = 76;
inline constexpr qint16 kTipoAnterior = 100;   // the older format, refused by the restore
inline constexpr qint16 kTipoSqlite = 200;     // an SQLite database file
inline constexpr qint16 kTipoPostgres = 300;   // a pg_dump custom archive
inline constexpr qint64 kVolumenInternet = 1024000; // "Separarlos en varios archivos ..."
inline constexpr int kMaxTexto = 255;          // a text's length lives in one byte

struct EncabezadoRespaldo {
    QByteArray etiqueta = QByteArrayLiteral("KRONVAL"); // 7 single-byte characters
    qint16 tipo = 0;
    double fecha = 0;         // OLE Automation date
    quint8 largos[21] = {};   // 0 company, 1 database, 2 "Archivo"
    qint16 largos2[11] = {};  // 0: the record of version, counts and checksums
    qint16 completo = -1;
    qint32 tamDatos = 0;      // bytes of the gzip data, all volumes together
    QByteArray textos;        // the text block as stored

    // L: bytes 0 to 19 of the byte lengths plus entries 0 to 9 of the further ones.
    int largoTextos() const;
    int tamCabeza() const { return kTamEncabezado + largoTextos(); }
    // The 76 header bytes followed by the text block.
    QByteArray bytes() const;
    QString empresa() const { return texto(0); }
    QString baseDatos() const { return texto(1); }
    QString archivo() const { return texto(2); }
    QString registro() const { return texto(3); }

private:
    QString texto(int i) const;
};

// Fills a header; false with error when a text does not fit its length or the data is 2 GiB or
// more (the size field is a signed 32-bit count).
bool armaEncabezado(EncabezadoRespaldo& e, qint16 tipo, const QDateTime& cuando, const QString& empresa,
                    const QString& baseDatos, const QString& archivo, const QString& registro, qint64 tamDatos,
                    QString& error);
// Reads the 76 header bytes and the text block from the start of a volume. False when the file
// is shorter than both.
bool leeEncabezado(QIODevice& f, EncabezadoRespaldo& e);

double fechaOle(const QDateTime& dt);
QDateTime deFechaOle(double d);
// Texts of the header in the Windows-1252 code page.
using ::kv::aWindows1252;
using ::kv::deWindows1252;

// Volume n of a base name: base + ".gz", then base + ".g02" ... ".g99", ".g100".
QString nombreVolumen(const QString& base, int n);
// The destination as stored: the file name upper-cased, any ".GZ" in it dropped, then ".gz". The
// folder keeps its case (names differ by case here).
QString destinoRespaldo(const QString& tecleado);
// The base name of the volumes of a backup path: the path before the ".gz" of its file name.
QString baseDeVolumenes(const QString& ruta);

// Where the volumes go: whether a folder is on a removable drive, and its free space.
class IDiscos {
public:
    virtual ~IDiscos() = default;
    virtual bool removible(const QString& carpeta) = 0;
    virtual qint64 libre(const QString& carpeta) = 0; // -1 when unread
};
// The system's drives (QStorageInfo; removable as the kernel marks the block device).
IDiscos& discosDelSistema();

struct ResultadoVolumenes {
    bool completo = false;
    QStringList archivos;  // volumes written, in order
    QString mensaje;
};

// Writes the gzip file gz as the backup destino (".gz" name of volume 1): volumes of kb * 1,024
// bytes, header included (kb 0: one volume, or as much as each removable disk holds). The header's
// data size is set here. avance gets the volume and its percentage. Each volume is written under
// its name + "." + empresa + ".kvnuevo", all are read back, a mark (base + "." + empresa +
// ".kvlisto") names them, and only then does each take its name over an older backup's (a
// removable disk's volume takes it at once). empresa is marcaDeEmpresa of the company backed up
// (none: the names go without it). Every file is readable by this user alone. reemplazar: the
// user already agreed to replace destino. antesDe is asked before the steps "revision", "marca"
// and "nombre"; false fails the step.
ResultadoVolumenes CopiaRespaldo(const QString& gz, const QString& destino, int kb, EncabezadoRespaldo encabezado,
                                 IDiscos& discos, const std::function<void(int volumen, int porciento)>& avance = {},
                                 bool reemplazar = false, const std::function<bool(const QString& paso)>& antesDe = {},
                                 const QString& empresa = QString());

// The box for a file this user of the system may not read (its mode or its folder's keep him
// out), naming it; empty when that is not why it cannot be read.
QString sinPermisoDeLeer(const QString& ruta);
// Checks a backup's first volume and joins the data of all its volumes into unido, asking for a
// missing volume. encabezado receives the first volume's header. False (the box shown, unido
// removed) when the backup is refused, a volume is not given or the size differs. proveedor is
// the engine of the company the backup goes into (a backup of the other engine is refused).
// motivo given: a refusal is told there, for the caller's one box, instead of in a box here.
bool UneVolumenes(const QString& respaldo, const QString& unido, EncabezadoRespaldo& encabezado, int proveedor,
                  const std::function<void(int porciento)>& avance = {}, QString* motivo = nullptr);
// The refusal of a backup's kind for a company of that engine; empty when it suits.
QString rechazoDeTipo(qint16 tipo, int proveedor);

// The elapsed time of a backup or restore: the work alone, never the time its boxes (a question
// left open, a notice) waited on the user.
class RelojDeTrabajo {
public:
    void start()
    {
        m_reloj.start();
        m_enCajas = kv::msEnCajas();
    }
    qint64 elapsed() const { return m_reloj.isValid() ? qMax<qint64>(0, m_reloj.elapsed() - (kv::msEnCajas() - m_enCajas)) : 0; }

private:
    QElapsedTimer m_reloj;
    qint64 m_enCajas = 0;
};

} // namespace kv::maintenance
