#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Gallery.h"

int main(int argc, char** argv) {
    // The log goes to stderr: stdout carries what scripts print (state lines, summaries).
    spdlog::set_default_logger(spdlog::stderr_color_mt("velmora"));
    velmora::Options options;
    if (const int code = velmora::ParseCommandLine(argc, argv, options); code >= 0) return code;
    if (options.gallery) return velmora::Gallery(options).Run();
    velmora::GameApp app(std::move(options));
    return app.Run();
}
