#pragma once
// What the window tests share: a private X server (Xvfb) for the test's
// process, the picture of a rendered frame read back from its PNG, and a few
// scene pieces (a camera, a sun, boxes, a canvas).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace windowtest {

// Xvfb on a free display of its own, for as long as this lives. Test processes
// run side by side, so servers start one at a time (a lock file the processes
// share), each on a display no server holds.
class Xvfb {
public:
    static bool Installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

    Xvfb() {
        int guard = open("/tmp/velmora-xvfb-start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (guard >= 0) flock(guard, LOCK_EX);
        const int first = static_cast<int>(getpid() % 700);
        for (int attempt = 0; attempt < 100 && display.empty(); ++attempt) {
            int n = 100 + (first + attempt) % 800;
            if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
            Start(n);
        }
        if (guard >= 0) close(guard);  // and with it the lock
    }
    ~Xvfb() { Stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool Running() const { return !display.empty(); }
    const std::string& Display() const { return display; }

private:
    // Starts `Xvfb :n`; it writes the number to the pipe once it takes clients,
    // or exits (the pipe closes empty) when the display is taken.
    void Start(int n) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            // The server keeps only the pipe's end and standard streams: no lock, socket or
            // file of the test lives on in it.
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != fds[1]) close(fd);
            std::string name = ":" + std::to_string(n), fd = std::to_string(fds[1]);
            // -noreset: a server resets when its last client leaves (SDL's probe does)
            // and refuses connections for that moment.
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number and its newline come in two writes, and the server dies if the
        // second finds the pipe closed: read until it closes its end.
        char buffer[16] = {};
        size_t got = 0;
        while (pid > 0 && got < sizeof buffer - 1) {
            ssize_t r = read(fds[0], buffer + got, sizeof buffer - 1 - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        close(fds[0]);
        if (got > 0 && std::atoi(buffer) == n)
            display = ":" + std::to_string(n);
        else
            Stop();
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    pid_t pid = -1;
    std::string display;
};

// A test suite whose windows open on an Xvfb of its own: the server starts once
// for the suite, and each test fails (never skips) when it cannot.
class XvfbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Xvfb::Installed()) server = std::make_unique<Xvfb>();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        ASSERT_TRUE(server) << "Xvfb is not installed: the window tests need it (apt-get install xvfb)";
        ASSERT_TRUE(server->Running()) << "Xvfb did not start";
        setenv("DISPLAY", server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }

    static inline std::unique_ptr<Xvfb> server;
};

// A rendered frame, loaded from the PNG the backend wrote. Coordinates are
// screen pixels with the origin at the bottom left, as the engine counts them.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;

    static Picture Load(const std::string& path);
    bool Empty() const { return Rgb.empty(); }
    glm::vec3 At(int x, int y) const {
        size_t i = (static_cast<size_t>(Height - 1 - y) * Width + x) * 3;
        return glm::vec3(Rgb[i], Rgb[i + 1], Rgb[i + 2]) / 255.f;
    }
    // Pixels in the box [x0, x1) x [y0, y1) for which `test` holds.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(Height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Width, x1); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    // How many distinct colours (to 4 bits per channel) the picture holds.
    int DistinctColors() const;
};

// Colour tests for Picture::Count.
inline auto Near(glm::vec3 want, float tolerance = 0.12f) {
    return [=](glm::vec3 c) {
        glm::vec3 d = glm::abs(c - want);
        return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    };
}
// Mostly of one channel: red (0), green (1) or blue (2) well above the other two.
inline auto Dominant(int channel, float margin = 0.25f) {
    return [=](glm::vec3 c) {
        for (int k = 0; k < 3; ++k)
            if (k != channel && c[channel] < c[k] + margin) return false;
        return true;
    };
}

// A temporary file path that goes away with the test.
struct TempPng {
    std::string Path;
    TempPng() {
        char name[] = "/tmp/velmora-window-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        Path = std::string(name) + ".png";
        std::remove(name);
    }
    ~TempPng() { std::remove(Path.c_str()); }
};

// A box of half extents `half`, each face its own four vertices (flat faces),
// wound as Mesh.h asks: clockwise from the front, cross(b - a, c - a) outward.
std::shared_ptr<const engine::Mesh> Box(glm::vec3 half, glm::vec4 color = glm::vec4(1.f));
// One square facing -z (towards a camera on -z looking along +z), or facing +z.
std::shared_ptr<const engine::Mesh> Square(float half, bool facingMinusZ, glm::vec4 color = glm::vec4(1.f));

engine::Camera* AddCamera(engine::World& world, glm::vec3 position, glm::vec3 euler = glm::vec3(0.f));
engine::Light* AddSun(engine::World& world, glm::vec3 euler = {50.f, -30.f, 0.f});
engine::MeshRenderer* AddMesh(engine::World& world, std::shared_ptr<const engine::Mesh> mesh,
                              glm::vec3 position, std::shared_ptr<engine::Material> material, int layer = 0);
// `count` particles that stand still at `position` for ten seconds, each 1.2
// units wide, in `color` (multiplied into `material`'s, when one is given).
engine::ParticleSystem* AddStillSparks(engine::World& world, glm::vec3 position, glm::vec4 color, int count,
                                       std::shared_ptr<engine::Material> material = nullptr);
engine::GameObject* AddCanvas(engine::World& world);
// An element placed by its bottom-left corner and size, in canvas units.
engine::GameObject* AddElement(engine::World& world, engine::GameObject* parent, glm::vec2 min,
                               glm::vec2 size);

}  // namespace windowtest
