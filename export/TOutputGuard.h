#pragma once
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <optional>
#include <vector>

// The files that an export must never open for writing: the files its dataset reads
// from. A file is told by what it is on the disk (device and inode, symbolic links
// followed), not by its name, so a hard link, a symbolic link or another spelling of
// the database's path is caught as well. A protected file that does not exist yet (a
// companion the database engine writes only at times) is told by its directory's
// identity and its name. The protected files are looked at once, when the guard is made:
// each check then costs a look at the path alone.
class TOutputGuard {
public:
  explicit TOutputGuard(QStringList protectedFiles = {});

  // Raises EFCreateError "Cannot write '<path>': it is the database file '<file>'" when
  // opening `path` for writing would write into a protected file. Opens nothing.
  void Check(const QString& path) const;
  // The protected file that `path` would write into, or an empty text.
  QString Clash(const QString& path) const;

  bool IsEmpty() const { return m_files.empty(); }

  // A file on the disk.
  struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
  };
  // What an open descriptor is on the disk.
  static std::optional<Identity> IdentityOf(int fd);

  // The names under which a file newly created in `directory` would be a protected file:
  // those of the protected files that were not there when the guard was made, in that
  // directory. A newly created file is no file that existed before, so under any other
  // name it is safe; a name that is already taken is for Check() to judge.
  QStringList NewNamesIn(const Identity& directory) const;

  // Where a write to a path that does not exist would create its file.
  struct Place {
    Identity directory;
    QString name;
    bool operator==(const Place&) const = default;
  };

private:
  struct Protected {
    QString path;
    std::optional<Identity> identity;  // when it exists
    std::optional<Place> place;        // when it does not
  };
  std::vector<Protected> m_files;
};
