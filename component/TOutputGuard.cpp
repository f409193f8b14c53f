#include "TOutputGuard.h"

#include "EFCreateError.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

namespace {

struct TIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const TIdentity&) const = default;
};

std::optional<TIdentity> IdentityOf(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return TIdentity{st.st_dev, st.st_ino};
}

// Where a write to a path that does not exist would create its file: the directory
// (by identity) and the name, after following a dangling symbolic link's chain.
struct TPlace {
  TIdentity directory;
  QString name;
  bool operator==(const TPlace&) const = default;
};

std::optional<TPlace> PlaceOf(QString path) {
  // The kernel gives up after 40 links; so does this.
  for (int hops = 0; hops < 40; ++hops) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
      const auto directory = IdentityOf(info.absolutePath());
      if (!directory) return std::nullopt;
      return TPlace{*directory, info.fileName()};
    }
    path = info.symLinkTarget();
  }
  return std::nullopt;
}

}  // namespace

TOutputGuard::TOutputGuard(QStringList protectedFiles) : m_files(std::move(protectedFiles)) {}

QString TOutputGuard::Clash(const QString& path) const {
  if (m_files.isEmpty()) return QString();
  if (const auto target = IdentityOf(path)) {
    for (const QString& file : m_files)
      if (IdentityOf(file) == target) return file;
    return QString();
  }
  // Nothing there yet: only a protected file that does not exist either can be hit,
  // when the write would create it.
  const auto place = PlaceOf(path);
  if (!place) return QString();
  for (const QString& file : m_files)
    if (!IdentityOf(file) && PlaceOf(file) == place) return file;
  return QString();
}

void TOutputGuard::Check(const QString& path) const {
  const QString clash = Clash(path);
  if (!clash.isEmpty())
    throw EFCreateError(
        QStringLiteral("Cannot write '%1': it is the database file '%2'").arg(path, clash));
}
